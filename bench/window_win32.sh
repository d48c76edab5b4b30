#!/usr/bin/env bash
# Opens a 1,000,000-entry archive in the native Windows window under 64-bit
# Wine (on a virtual display) and lists it with the Linux `stowix-cli list`
# to a file, alternating; prints both whole-process times (the window's
# process ends once the rows are painted) and their ratio,
# what the window measured inside (open and paint), and how long selecting
# every row and the context menu's enabling took.
#   bench/window_win32.sh [ENTRIES] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
entries=${1:-1000000}
rounds=${2:-5}
wine64=/usr/lib/wine/wine64

cli=$(bench/build_cli.sh)
scripts/build_windows.sh x86_64 >/dev/null
cmake --build build/win-x86_64 --target window_open_win32 >/dev/null
window=$PWD/build/win-x86_64/bin/window_open_win32.exe
work=$(mktemp -d)
pids=()
cleanup() {
  WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
source bench/common.sh

start_wine_display
# A running wineserver, as on a desktop where Wine has started before; it
# stays until the end of the run.
wineserver -w
wineserver -p
"$wine64" cmd /c exit >/dev/null 2>&1

echo "building inputs: $entries entries" >&2
python3 bench/make_list_inputs.py "$entries" "$work/big.pak" /dev/null --no-zip
archive="Z:${work//\//\\}\\big.pak"

list_times=() window_times=() inside=()
for _ in $(seq "$rounds"); do
  read -r s _ < <(measure_to_file "$cli" list "$work/big.pak"); list_times+=("$s")
  read -r s _ < <(measure_to_file "$wine64" "$window" "$archive"); window_times+=("$s")
  inside+=("$(sed -n 's/.*open and paint \([0-9]*\) ms.*/\1/p' "$work/out")")
done
"$wine64" "$window" "$archive" --menu >"$work/out" 2>/dev/null
menu=$(cat "$work/out")

m_list=$(median "${list_times[@]}")
m_window=$(median "${window_times[@]}")
echo "stowix-cli list > file (Linux):      ${list_times[*]} s (median $m_list s)"
echo "window opens archive (Wine, process): ${window_times[*]} s (median $m_window s)"
echo "inside the window, open and paint:    ${inside[*]} ms (median $(median "${inside[@]}") ms)"
echo "with every row selected: $menu"
print_ratio "$m_window" "$m_list" 1.5
