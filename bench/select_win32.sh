#!/usr/bin/env bash
# Selecting rows in the native Windows window under 64-bit Wine (on a
# virtual display) with a 1,000,000-entry archive open: a click, Down, End,
# PgUp, Shift+click over every row, Ctrl+A, the context menu's enabling and
# a command's read of the selected rows, each timed until the list is
# painted (targets: 200 ms each, Ctrl+A 1 s). Then the same in the Qt
# window (offscreen) for comparison.
#   bench/select_win32.sh [ENTRIES]
set -euo pipefail
cd "$(dirname "$0")/.."
entries=${1:-1000000}
wine64=/usr/lib/wine/wine64

scripts/build_windows.sh x86_64 >/dev/null
cmake --build build/win-x86_64 --target window_select_win32 >/dev/null
source bench/common.sh
build_bench_ui window_open
work=$(mktemp -d)
pids=()
cleanup() {
  WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

start_wine_display

echo "building inputs: $entries entries" >&2
python3 bench/make_list_inputs.py "$entries" "$work/big.pak" /dev/null --no-zip
echo "== the native window (Wine, x86_64)"
"$wine64" build/win-x86_64/bin/window_select_win32.exe "Z:${work//\//\\}\\big.pak" 2>/dev/null
echo "== the Qt window (offscreen)"
QT_QPA_PLATFORM=offscreen build/bench-ui/bench/window_open "$work/big.pak" --select 2>/dev/null
