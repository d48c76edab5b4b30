#!/usr/bin/env bash
# Peak memory of holding a 1,000,000-entry archive (names like
# data/dir123/file0001234.txt): `stowix-cli list` and the main window
# (offscreen), each against its limit, and against `unzip -Z1` listing a zip
# of the same names.
#   bench/memory.sh [ENTRIES] [NAMES]   (NAMES: short, the default, or long)
set -euo pipefail
cd "$(dirname "$0")/.."
entries=${1:-1000000}
style=${2:-short}

source bench/common.sh
build_bench_ui window_open stowix-cli
cli=build/bench-ui/app/cli/stowix-cli
window=build/bench-ui/bench/window_open
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

names=()
[ "$style" = short ] && names=(--short-names)
echo "building inputs: $entries entries, $style names" >&2
python3 bench/make_list_inputs.py "$entries" "$work/big.pak" "$work/big.zip" "${names[@]}"

read -r s_list m_list < <(measure "$cli" list "$work/big.pak")
read -r s_window m_window < <(measure_to_file "$window" "$work/big.pak")
read -r s_unzip m_unzip < <(measure unzip -Z1 "$work/big.zip")
echo "stowix-cli list:     peak ${m_list} KiB (${s_list} s), limit 65536 KiB"
print_ratio "$m_list" 65536 1
echo "window opens it:     peak ${m_window} KiB (${s_window} s), limit 122880 KiB; $(cat "$work/out")"
print_ratio "$m_window" 122880 1
echo "unzip -Z1 of a zip:  peak ${m_unzip} KiB (${s_unzip} s)"
