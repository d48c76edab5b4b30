#!/usr/bin/env bash
# Builds the Windows programs for both architectures and runs the tests of
# the 64-bit build under 64-bit Wine (32-bit programs cannot run on these
# machines): the core tests, the command-line tests, and a look at every
# program's type, imports and version record.
set -euo pipefail
cd "$(dirname "$0")/.."

STOWIX_WINDOWS_TARGETS=all scripts/build_windows.sh i686 x86_64

# A fresh prefix, made once, for every Wine process of the tests.
prefix=$PWD/build/win-x86_64/wineprefix
rm -rf "$prefix"
WINEPREFIX=$prefix WINEDEBUG=-all /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
ctest --test-dir build/win-x86_64 --output-on-failure -j "$(nproc)"
WINEPREFIX=$prefix /usr/lib/wine/wineserver -k || true

# The installers: the x86_64 one under Wine, the i686 one by its type.
version=$(sed -n 's/^project(QelStowix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
tests/windows/installer_test.sh "build/windows/qel-stowix-$version-windows-x86_64-setup.exe" \
  "build/windows/qel-stowix-$version-windows-i686-setup.exe"

# The zips' read-me is the Windows one: programs named with .exe, no Wine.
for arch in i686 x86_64; do
  readme=build/win-$arch/bin/readme.txt
  if ! grep -q 'stowix-cli.exe /?' "$readme" || grep -qi 'wine' "$readme"; then
    echo "$readme is not the Windows read-me" >&2
    exit 1
  fi
done

# The i686 programs cannot run here: their type, imports and version record are checked.
for arch in i686 x86_64; do
  python3 scripts/check_windows_exe.py "$arch" build/win-$arch/bin/stowix-cli.exe stowix-cli
  if [[ -f build/win-$arch/bin/Stowix.exe ]]; then
    python3 scripts/check_windows_exe.py "$arch" build/win-$arch/bin/Stowix.exe Stowix
  fi
done
