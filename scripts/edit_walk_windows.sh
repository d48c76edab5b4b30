#!/usr/bin/env bash
# The modder's loop in the native Windows window under 64-bit Wine, as a user
# goes through it on a virtual X display (Xvfb, openbox, xdotool): Ctrl+F
# finds entries, F3 steps through them, letters typed in the list go to a
# name, F4 hands an entry to its program (a stand-in registered for .bmp
# that changes the file a moment later), the edit comes back as a mark, Save
# writes it; stowix-cli then reads the entry's bytes from the archive.
#   scripts/edit_walk_windows.sh [WINDOWS_BUILD_DIR] [LINUX_STOWIX_CLI]
# Screens land in $SHOTS (default /tmp/stowix-edit-shots-windows).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/win-x86_64}
cli=${2:-build/ci/app/cli/stowix-cli}
shots=${SHOTS:-/tmp/stowix-edit-shots-windows}
wine64=/usr/lib/wine/wine64
mkdir -p "$shots"
rm -f "$shots"/[0-9][0-9]-*.png

source scripts/desktop_walk.sh

mkdir -p "$work/program" "$work/packs"
cp "$build/bin/Stowix.exe" "$work/program/"
archive="$work/packs/Dunmarrow_data.pak"
scripts/make_demo_pak.py "$archive"
# The program that opens .bmp files: an editor that saves the file a moment later.
printf '@echo off\r\nping -n 2 127.0.0.1 >nul\r\necho edited in its program>%%1\r\n' >"$work/edit.bat"

start_desktop 97
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$wine64" wineboot -i >/dev/null 2>&1
"$wine64" reg add 'HKCR\.bmp' /ve /d stowixedit /f >/dev/null 2>&1
"$wine64" reg add 'HKCR\stowixedit\shell\open\command' /ve \
  /d "C:\\windows\\system32\\cmd.exe /c $(windows_path "$work/edit.bat") \"%1\"" /f >/dev/null 2>&1

shot() { import -window root "$shots/$1.png"; }
expect_window() {
  local pattern deadline=$((SECONDS + ${2:-20}))
  pattern="^$(printf '%s' "$1" | sed 's/[][\.*^$?+(){}|/]/\\&/g')\$"
  WINDOW=
  while [[ -z "$WINDOW" && $SECONDS -lt $deadline ]]; do
    WINDOW=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1) || true
    [[ -z "$WINDOW" ]] && sleep 0.2
  done
  [[ -n "$WINDOW" ]] || { fail "no window titled '$1'"; return 1; }
}
geometry_of() {
  local info
  info=$(xwininfo -id "$1")
  X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
}
row_y() { echo $((MY + 40 + 2 + 17 + 16 * $1 + 8)); }
click_row() { xdotool mousemove $((MX + 250)) "$(row_y "$1")" click "${2:-1}"; }
settle() { sleep "${1:-0.7}"; }

"$wine64" "$work/program/Stowix.exe" "$(windows_path "$archive")" >"$work/stowix.log" 2>&1 &
pids+=($!)
expect_window Form_Splash 60 || exit 1
geometry_of "$WINDOW"
settle 1
xdotool mousemove $((X + 60)) $((Y + 60)) click 1
expect_window "Qel Stowix" || exit 1
settle 1
geometry_of "$WINDOW"
MX=$X MY=$Y
click_row 0
settle 0.3

xdotool key ctrl+f
expect_window "Find entries" && { settle; xdotool type --delay 20 "*.md3"; shot 01-find-box; xdotool key Return; }
settle
shot 02-found
xdotool key F3
settle 0.3
shot 03-next-match
xdotool type --delay 50 "lost"
settle 0.3
shot 04-type-ahead

click_row 0  # stone_wall01.bmp alone
settle 0.3
xdotool key F4
sleep 4  # the stand-in writes after about a second; the edit rests for half a second
xdotool mousemove $((MX + 400)) $((MY + 350))
settle 0.3
shot 05-edited-and-marked
working=$(find "$WINEPREFIX/drive_c/users" -path '*Qel Stowix/edit/*' -name stone_wall01.bmp 2>/dev/null | head -1)
[[ -n "$working" ]] || fail "no working file in the local application data"
echo "working file: ${working#"$WINEPREFIX/"}"

xdotool mousemove $((MX + 64)) $((MY + 448)) click 1
expect_window "Save to Pak" && { settle; shot 06-save-question; xdotool key Return; }
settle 2
shot 07-saved
settle 3
xdotool mousemove $((MX + 400)) $((MY + 300))
settle 0.5
shot 08-saved-later
[[ -n "$working" && -e "$working" ]] && fail "the working file stays after the save"
got=$(WINEPREFIX="$work/no-prefix" "$cli" extract --stdout "$archive" textures/walls/stone_wall01.bmp)
[[ "$got" == $'edited in its program\r' ]] || fail "the archive holds '$got' for the edited entry"
echo "stowix-cli extract --stdout: ${got%$'\r'}"

echo "screens in $shots:"
ls "$shots"
((failures == 0)) || { echo "$failures failure(s)" >&2; exit 1; }
