#!/usr/bin/env bash
# "of all files (by files in original directories)" in the main window
# (offscreen) on a 1,000,000-entry archive with 1,000 of its files present in
# the game directory: how long the command takes (limit 3 s), beside `find`
# walking the same game tree. The tree is warm in the page cache.
#   bench/mark.sh [ENTRIES] [PRESENT] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
entries=${1:-1000000}
present=${2:-1000}
rounds=${3:-3}

source bench/common.sh
build_bench_ui window_open
window=build/bench-ui/bench/window_open
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No registry value: the game directory is C:\temp\ of this prefix.
export WINEPREFIX="$work/prefix"
game="$WINEPREFIX/drive_c/temp"

echo "building inputs: $entries entries, $present of them on disk" >&2
python3 bench/make_list_inputs.py "$entries" "$work/big.pak" /dev/null --no-zip --short-names
python3 - "$game" "$entries" "$present" <<'PY'
import os, sys
game, count, present = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
for i in range(0, count, max(1, count // present)):
    path = f"{game}/data/dir{i % 1000:03d}/file{i:07d}.txt"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write("x")
PY

marks=() finds=()
for _ in $(seq "$rounds"); do
  QT_QPA_PLATFORM=offscreen "$window" "$work/big.pak" --mark-all >"$work/out" 2>/dev/null
  line=$(cat "$work/out")
  marks+=("$(sed -E 's/.*mark all by original files ([0-9]+) ms.*/\1/' <<<"$line" | awk '{ printf "%.3f", $1 / 1000 }')")
  read -r s _ < <(measure find "$game" -type f); finds+=("$s")
done

m_mark=$(median "${marks[@]}")
m_find=$(median "${finds[@]}")
echo "the window (last run): $line"
echo "marking all by original files: ${marks[*]} s (median $m_mark s, limit 3 s)"
echo "find over the game tree:       ${finds[*]} s (median $m_find s)"
print_ratio "$m_mark" 3 1
