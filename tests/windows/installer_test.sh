#!/usr/bin/env bash
# The x86_64 installer under 64-bit Wine, as an administrator would use it:
# a silent install (/S) into Program Files, then the programs, the Start
# menu shortcut, the uninstall entry and the association of .pak and .pk1
# are there and the installed stowix-cli.exe runs; a silent uninstall then
# leaves none of it. The i686 installer cannot run here: its type is checked.
#   tests/windows/installer_test.sh SETUP_X86_64.exe [SETUP_I686.exe]
set -euo pipefail
cd "$(dirname "$0")/../.."
setup=$(realpath "${1:?usage: installer_test.sh SETUP_X86_64.exe [SETUP_I686.exe]}")
wine64=/usr/lib/wine/wine64
source scripts/desktop_walk.sh
# No menu entries or file types of the host's desktop from Wine's side.
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="

"$wine64" wineboot -i >/dev/null 2>&1
folder="$WINEPREFIX/drive_c/Program Files/Qel Stowix"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Qel Stowix.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Qel Stowix'
query() { "$wine64" reg query "$@" 2>/dev/null | tr -d '\r'; }

"$wine64" "$setup" /S || fail "the silent install failed"
wineserver -w
for file in Stowix.exe stowix-cli.exe readme.txt LICENSE.txt Uninstall.exe; do
  [[ -f "$folder/$file" ]] || fail "not installed: $file"
done
[[ -f "$shortcut" ]] || fail "no Start menu shortcut"
query "$uninstall_key" /v UninstallString | grep -q 'Qel Stowix\\Uninstall.exe' || fail "no uninstall entry"
query "$uninstall_key" /v DisplayVersion | grep -q 'REG_SZ' || fail "no version in the uninstall entry"
for extension in .pak .pk1; do
  query "HKLM\\Software\\Classes\\$extension" /ve | grep -q 'QelStowix.Archive' || fail "$extension is not associated"
done
query 'HKLM\Software\Classes\QelStowix.Archive\shell\open\command' /ve | grep -q 'Stowix.exe" "%1"' ||
  fail "the archive type does not open with Stowix.exe"
version=$("$wine64" "$folder/stowix-cli.exe" --version 2>/dev/null | tr -d '\r') || true
[[ -n "$version" ]] || fail "the installed stowix-cli.exe does not run"

"$wine64" "$folder/Uninstall.exe" /S || fail "the silent uninstall failed"
wineserver -w  # the uninstaller runs on from a copy of itself
[[ ! -e "$folder" ]] || fail "left after uninstalling: $(ls "$folder" | tr '\n' ' ')"
[[ ! -e "$shortcut" ]] || fail "the Start menu shortcut is left"
query "$uninstall_key" >/dev/null && fail "the uninstall entry is left"
for key in .pak .pk1 QelStowix.Archive; do
  query "HKLM\\Software\\Classes\\$key" >/dev/null && fail "the class $key is left"
done

if [[ -n "${2:-}" ]]; then
  file "$2" | grep -q 'PE32 executable (GUI) Intel 80386' || fail "the i686 installer is $(file -b "$2")"
fi
file "$setup" | grep -q 'PE32+ executable (GUI) x86-64' || fail "the x86_64 installer is $(file -b "$setup")"

if ((failures > 0)); then
  echo "installer test: $failures failure(s)" >&2
  exit 1
fi
echo "installer test under Wine: passed ($version)"
