#!/usr/bin/env bash
# Find in the main window (offscreen) on a 1,000,000-entry archive: the time
# from Enter in the find box to the selection painted, for a substring that
# finds one block of rows, substrings and patterns that find rows spread over
# the whole list (the hardest: every other row, half a million runs), and one
# that finds nothing. Target: at most 0.3 s each.
#   bench/find.sh [ENTRIES]
set -euo pipefail
cd "$(dirname "$0")/.."
entries=${1:-1000000}

source bench/common.sh
build_bench_ui window_open
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Names: data00..data96/models/part0..part12/item_0000000.txt
python3 bench/make_list_inputs.py "$entries" "$work/big.pak" /dev/null --no-zip
QT_QPA_PLATFORM=offscreen build/bench-ui/bench/window_open "$work/big.pak" --find \
  "item_0123" "PART7/" "data05/" "*5.txt" "data1?/*/part1[0-2]/*" "*[02468].txt" "no such entry"
