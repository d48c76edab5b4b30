#!/usr/bin/env bash
# Comparing two 1 GiB archives that differ in one entry near their end:
# `stowix-cli diff` against `cmp` of the same two files, alternating; prints
# the times and their ratio.
#   bench/diff.sh [SIZE_MB] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
size_mb=${1:-1024}
rounds=${2:-5}

cli=$(bench/build_cli.sh)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source bench/common.sh

echo "building inputs: two archives of $size_mb MB" >&2
python3 bench/make_big_archive.py "$work/old.pak" "$size_mb"
cp "$work/old.pak" "$work/new.pak"
# One byte of the last small entry's data, a few hundred bytes before the directory.
python3 - "$work/new.pak" <<'PY'
import struct, sys
with open(sys.argv[1], "r+b") as f:
    f.seek(4)
    directory_offset = struct.unpack("<i", f.read(4))[0]
    f.seek(directory_offset - 10)
    byte = f.read(1)
    f.seek(directory_offset - 10)
    f.write(bytes([byte[0] ^ 0xFF]))
PY
[[ $("$cli" diff "$work/old.pak" "$work/new.pak") == "M misc/small_00199.txt" ]] || { echo "diff did not find the change" >&2; exit 1; }
# Both files in the page cache before the first timing.
cat "$work/old.pak" "$work/new.pak" >/dev/null

diffs=() cmps=()
for _ in $(seq "$rounds"); do
  read -r s _ < <(measure sh -c '"$0" diff "$1" "$2"; [ $? -eq 1 ]' "$cli" "$work/old.pak" "$work/new.pak"); diffs+=("$s")
  read -r s _ < <(measure sh -c 'cmp "$0" "$1"; [ $? -eq 1 ]' "$work/old.pak" "$work/new.pak"); cmps+=("$s")
done

m_diff=$(median "${diffs[@]}")
m_cmp=$(median "${cmps[@]}")
echo "stowix-cli diff: ${diffs[*]} s (median $m_diff s)"
echo "cmp:             ${cmps[*]} s (median $m_cmp s)"
print_ratio "$m_diff" "$m_cmp" 1.2
