#!/usr/bin/env bash
# Lists a 1,000,000-entry archive with the Windows stowix-cli.exe (x86_64)
# under 64-bit Wine and with the Linux stowix-cli, alternating; prints both
# times, their ratio (target: Windows within 2 times Linux), and Wine's own
# cost of starting a program (stowix-cli.exe --version).
#   bench/list_win32.sh [ENTRIES] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
entries=${1:-1000000}
rounds=${2:-5}
wine64=/usr/lib/wine/wine64

cli=$(bench/build_cli.sh)
scripts/build_windows.sh x86_64 >/dev/null
exe=$PWD/build/win-x86_64/bin/stowix-cli.exe
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all
cleanup() {
  "${wine64%/*}/wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
source bench/common.sh

echo "building inputs: $entries entries; a fresh Wine prefix" >&2
python3 bench/make_list_inputs.py "$entries" "$work/big.pak" "$work/big.zip" --no-zip
"$wine64" wineboot -i >/dev/null 2>&1
# The same bytes from both, line ends included.
cmp <("$cli" list "$work/big.pak") <("$wine64" "$exe" list "$work/big.pak")

linux=() windows=() start=() peak_linux=0 peak_windows=0
for _ in $(seq "$rounds"); do
  read -r s m < <(measure "$cli" list "$work/big.pak"); linux+=("$s"); (( m > peak_linux )) && peak_linux=$m
  read -r s m < <(measure "$wine64" "$exe" list "$work/big.pak"); windows+=("$s"); (( m > peak_windows )) && peak_windows=$m
  read -r s _ < <(measure "$wine64" "$exe" --version); start+=("$s")
done

m_linux=$(median "${linux[@]}")
m_windows=$(median "${windows[@]}")
echo "stowix-cli list (Linux):               ${linux[*]} s (median $m_linux s), peak ${peak_linux} KiB"
echo "stowix-cli.exe list (Wine, x86_64):    ${windows[*]} s (median $m_windows s), peak ${peak_windows} KiB"
echo "stowix-cli.exe --version (Wine start): ${start[*]} s (median $(median "${start[@]}") s)"
print_ratio "$m_windows" "$m_linux" 2
