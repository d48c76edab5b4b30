#!/usr/bin/env bash
# The native Windows window under 64-bit Wine, on a virtual X display (Xvfb)
# with a window manager (openbox), driven with xdotool as a user would:
# the exception display at start, the splash, an archive opened through the
# Open dialog, the report,
# a mark by a chosen file, the save with its confirmation (then the saved
# bytes and the backup are checked), an extraction to a chosen folder,
# "Read me", rows dragged onto a second window and saved there, "Exit", and a
# missing archive named on the command line. Each
# window is found by its exact caption.
#   tests/windows/window_test.sh WINDOWS_BUILD_DIR LINUX_STOWIX_CLI
# Screens of each step land in $SHOTS (default build/windows/window-shots);
# SCREENSHOT=FILE also keeps the main window with its marked row there.
set -euo pipefail
[[ -n "${TRACE:-}" ]] && { PS4='+ $(date +%T.%N | cut -c1-12) '; set -x; }
cd "$(dirname "$0")/../.."
build=${1:?usage: window_test.sh WINDOWS_BUILD_DIR LINUX_STOWIX_CLI}
cli=${2:?usage: window_test.sh WINDOWS_BUILD_DIR LINUX_STOWIX_CLI}
shots=${SHOTS:-build/windows/window-shots}
wine64=/usr/lib/wine/wine64
mkdir -p "$shots"
rm -f "$shots"/[0-9][0-9]-*.png

source scripts/desktop_walk.sh

# The program beside its read-me, and the game: an archive and a file that
# replaces one of its entries.
mkdir -p "$work/program" "$work/game/packs" "$work/game/textures/walls" "$work/out"
cp "$build/bin/Stowix.exe" "$build/bin/readme.txt" "$work/program/"
archive="$work/game/packs/Dunmarrow_data.pak"
scripts/make_demo_pak.py "$archive"
cp "$archive" "$work/original.pak"
printf 'a new wall\r\n' >"$work/game/textures/walls/stone_wall01.bmp"

# A free display with a window manager, and a Wine prefix of its own whose
# registry names the game's directory.
start_desktop 87
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$wine64" wineboot -i >/dev/null 2>&1
# A new prefix may not know text files yet; a desktop's Wine does (Notepad).
"$wine64" reg add 'HKCR\.txt' /ve /d txtfile /f >/dev/null 2>&1


shot() { import -window root "$shots/$1.png"; }
# Waits for the visible window whose title is exactly $1 (at most $2
# seconds); its id in $WINDOW, or a failure.
expect_window() {
  local pattern
  pattern="^$(printf '%s' "$1" | sed 's/[][\.*^$?+(){}|/]/\\&/g')\$"
  # A search meets windows that close while it walks the tree (xdotool then
  # gives up at once): ask again until the window is there.
  local deadline=$((SECONDS + ${2:-20}))
  WINDOW=
  while [[ -z "$WINDOW" && $SECONDS -lt $deadline ]]; do
    WINDOW=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1) || true
    [[ -z "$WINDOW" ]] && sleep 0.2
  done
  if [[ -z "$WINDOW" || "$(xdotool getwindowname "$WINDOW")" != "$1" ]]; then
    fail "no window titled exactly '$1'; visible: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
    return 1
  fi
}
# Whether a window titled exactly $1 shows within $2 seconds; no failure if not.
shows_up() {
  local deadline=$((SECONDS + $2))
  while ((SECONDS < deadline)); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}
gone() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "the window '$1' is still open"
}
geometry_of() {
  local info
  info=$(xwininfo -id "$1")
  X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  W=$(awk '/Width:/ {print $2}' <<<"$info")
  H=$(awk '/Height:/ {print $2}' <<<"$info")
}
# Rows of the list: its frame at 40, a header of 17, rows of 16.
row_y() { echo $((MY + 40 + 2 + 17 + 16 * $1 + 8)); }
click_row() { xdotool mousemove $((MX + 250)) "$(row_y "$1")" click "${2:-1}"; }
click_at() { xdotool mousemove $((MX + $1)) $((MY + $2)) click 1; }
settle() { sleep "${1:-0.7}"; }
# Types a text into the focused field of a dialog and confirms it.
answer_with() {
  settle
  xdotool type --delay 15 "$1"
  xdotool key Return
}
# Waits up to 10 s for the program to end after $1 (what the user did) and
# expects exit code $2.
ends_with() {
  local status=0
  for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$program" 2>/dev/null; then
    fail "the program still runs after $1"
    kill "$program"
  else
    wait "$program" || status=$?
    ((status == $2)) || fail "exit code $status after $1, not $2"
  fi
}
# The Linux stowix-cli reads no registry of the test's prefix (Wine writes it late).
extract_entry() { WINEPREFIX="$work/no-prefix" "$cli" extract --stdout "$1" "$2"; }

# 0. An InstallDir that is not text: the exception display shows at start,
# before the main window, and the splash waits for it to close.
"$wine64" reg add 'HKLM\SOFTWARE\Orvane\Dunmarrow' /v InstallDir /t REG_DWORD /d 1 /f >/dev/null 2>&1
"$wine64" "$work/program/Stowix.exe" >"$work/stowix.log" 2>&1 &
program=$!
expect_window "Qel Stowix" 60 && {
  geometry_of "$WINDOW"
  [[ "${W}x$H" != 696x488 ]] || fail "no exception display before the main window"
  settle
  shot 00-exception-display
  xdotool search --onlyvisible --name '^Form_Splash$' >/dev/null 2>&1 && fail "the splash covers the exception display"
  xdotool key Return
}
expect_window Form_Splash && {
  geometry_of "$WINDOW"
  xdotool mousemove $((X + 60)) $((Y + 60)) click 1
  gone Form_Splash
}
expect_window "Qel Stowix" && {
  settle 1
  xdotool windowactivate --sync "$WINDOW" 2>/dev/null || true
  geometry_of "$WINDOW"
  xdotool mousemove $((X + 649)) $((Y + 448)) click 1  # Exit
}
for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program" 2>/dev/null && { fail "the program still runs after Exit"; kill "$program"; }
wait "$program" 2>/dev/null || true

# The game's directory as the registry gives it from now on.
"$wine64" reg add 'HKLM\SOFTWARE\Orvane\Dunmarrow' /v InstallDir /d "$(windows_path "$work/game/")" /f >/dev/null 2>&1
"$wine64" "$work/program/Stowix.exe" >"$work/stowix.log" 2>&1 &
program=$!

# 1. The splash opens by itself, 452 x 452, with no frame; a click closes it.
expect_window Form_Splash 60 || exit 1
geometry_of "$WINDOW"
[[ "${W}x$H" == 452x452 ]] || fail "the splash is ${W}x$H"
settle 1.5
shot 01-splash
xdotool mousemove $((X + 60)) $((Y + 60)) click 1
gone Form_Splash

# 2. The main window: caption, client area, a dialog border with a close box only.
expect_window "Qel Stowix" || exit 1
main=$WINDOW
geometry_of "$main"
MX=$X MY=$Y
[[ "${W}x$H" == 696x488 ]] || fail "the main window's client area is ${W}x$H"
functions=$(xprop -id "$main" _MOTIF_WM_HINTS | sed 's/.*= //' | cut -d, -f2)
# Motif functions: 0x08 minimise and 0x10 maximise absent, 0x20 close present.
(((functions & 0x18) == 0 && (functions & 0x20) != 0)) || fail "window functions $functions offer more than closing"
xprop -id "$main" WM_NORMAL_HINTS | grep -q 'minimum size: 696 by 488' || fail "the window is not of fixed size"
settle
shot 02-started

# 3. Open... shows the archive chooser; the archive is named by its full path.
click_at 660 20
expect_window "Open PAK Archive" || exit 1
settle
shot 03-open-dialog
answer_with "$(windows_path "$archive")"
gone "Open PAK Archive"
settle 1
shot 04-opened

# 4. Enter on the first row reports on it.
click_row 0
xdotool key Return
expect_window "Info on File:  stone_wall01.bmp" && {
  settle
  shot 05-report
  xdotool key Return
  gone "Info on File:  stone_wall01.bmp"
}

# 5. The first row marked by a chosen file: replace content > of selected file.
click_row 0 3
settle 0.5
xdotool key Down Down Down Down Right Return
expect_window "Choose file for replacement" && {
  answer_with "$(windows_path "$work/game/textures/walls/stone_wall01.bmp")"
  gone "Choose file for replacement"
}
click_row 3
xdotool mousemove $((MX + 400)) $((MY + 300))
settle
shot 06-marked
[[ -n "${SCREENSHOT:-}" ]] && import -window root -crop "696x488+$MX+$MY" +repage "$SCREENSHOT"

# 6. Save changes: the confirmation, confirmed; the archive holds the new
# bytes and the old archive is the first backup.
click_at 64 448
expect_window "Save to Pak" && {
  settle
  shot 07-save-question
  xdotool key Return
  gone "Save to Pak"
}
settle 1.5
shot 08-saved
backup="$work/game/packs/Stowix Backups/Dunmarrow_data.pak.1"
if [[ -f "$backup" ]]; then
  cmp -s "$backup" "$work/original.pak" || fail "the backup differs from the archive before the save"
else
  fail "no backup at $backup"
fi
[[ "$(extract_entry "$archive" textures/walls/stone_wall01.bmp 2>/dev/null)" == $'a new wall\r' ]] ||
  fail "the saved archive does not hold the replacement"
cmp -s <(extract_entry "$archive" models/items/lantern.md3) <(extract_entry "$work/original.pak" models/items/lantern.md3) ||
  fail "an unmarked entry changed in the save"
WINEPREFIX="$work/no-prefix" "$cli" check "$archive" >/dev/null || fail "the saved archive does not pass check"

# 7. The second row extracted to a chosen folder; the menu opened by Shift+F10.
click_row 1
settle 0.3
xdotool key shift+F10
settle 0.5
xdotool key Down Down Right Down Return  # extract selected file(s) > to specified directory
expect_window "Specify directory for output" && {
  settle
  shot 09-directory-chooser
  answer_with "$(windows_path "$work/out")"
  gone "Specify directory for output"
}
settle 1
if [[ -f "$work/out/stone_wall02.bmp" ]]; then
  cmp -s "$work/out/stone_wall02.bmp" <(extract_entry "$archive" textures/walls/stone_wall02.bmp) ||
    fail "the extracted file differs from its entry"
else
  fail "nothing extracted to the chosen folder"
fi

# 8. Read me opens the read-me beside the program with the system's viewer.
shot 10-extracted
click_at 473 448
expect_window "readme.txt - Notepad" 60 && {
  settle
  shot 11-readme
  for _ in 1 2 3; do
    xdotool windowactivate --sync "$WINDOW" 2>/dev/null || true
    settle 0.3
    xdotool key --clearmodifiers alt+F4
    settle 1
    xdotool search --onlyvisible --name '^readme\.txt - Notepad$' >/dev/null 2>&1 || break
  done
  gone "readme.txt - Notepad"
}

# 9. The keyboard: Tab goes from "Read me" round to "Open...", Enter presses
# the focused button, Ctrl+O opens too, Shift+Tab twice reaches "About".
xdotool windowactivate --sync "$main" 2>/dev/null || true
settle 0.3
xdotool key Tab Return
expect_window "Open PAK Archive" && { settle 0.3; xdotool key Escape; gone "Open PAK Archive"; }
settle 0.3
xdotool key ctrl+o
expect_window "Open PAK Archive" && { settle 0.3; xdotool key Escape; gone "Open PAK Archive"; }
settle 0.3
xdotool key shift+Tab shift+Tab Return
expect_window Form_Splash && {
  settle 1.5
  shot 12-about-by-keyboard
  geometry_of "$WINDOW"
  xdotool mousemove $((X + 60)) $((Y + 60)) click 1
  gone Form_Splash
}

# 10. Rows drag out as files: a row of this window dropped on a row of a
# second window marks that entry there, and its save writes the dragged bytes.
second_archive="$work/second.pak"
cp "$work/original.pak" "$second_archive"
xdotool windowmove "$main" 0 0
settle 0.5
geometry_of "$main"
MX=$X MY=$Y
"$wine64" "$work/program/Stowix.exe" "$(windows_path "$second_archive")" >"$work/second.log" 2>&1 &
second_program=$!
expect_window Form_Splash 60 && {
  geometry_of "$WINDOW"
  xdotool mousemove $((X + 60)) $((Y + 60)) click 1
  gone Form_Splash
}
second=
for _ in $(seq 100); do
  second=$(xdotool search --onlyvisible --name '^Qel Stowix$' 2>/dev/null | grep -vx "$main" | head -1) || true
  [[ -n "$second" ]] && break
  sleep 0.2
done
if [[ -z "$second" ]]; then
  fail "no second window"
else
  xdotool windowmove "$second" 320 250
  settle 1
  xdotool windowactivate --sync "$main" 2>/dev/null || true
  settle 0.5
  geometry_of "$second"
  SX=$X SY=$Y
  # Row 11 of this window (scripts\quests\lost_lantern.txt) onto row 13 of
  # the second (video\intro.bik), where the second shows below this one.
  drop_y=$((SY + 40 + 2 + 17 + 16 * 13 + 8))
  geometry_of "$main"
  ((drop_y > Y + H + 30)) || fail "row 13 of the second window is under the first ($drop_y)"
  from_y=$(row_y 11)
  drag_row_to_second() {
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    settle 0.5
    xdotool mousemove $((MX + 250)) "$from_y" mousedown 1
    for step in 1 2 3 4 5 6; do
      xdotool mousemove $((MX + 250 + (SX + 300 - MX - 250) * step / 6)) $((from_y + (drop_y - from_y) * step / 6))
      sleep 0.2
    done
    # The drag begins once the entry is written: a little more movement over
    # the target for the drag to see it there, then the drop.
    for wiggle in 3 0 3 0; do
      sleep 0.3
      xdotool mousemove $((SX + 300 + wiggle)) "$drop_y"
    done
    settle 0.5
    shot 13-dragged-to-second-window
    xdotool mouseup 1
    settle 1.5
    xdotool windowactivate --sync "$second" 2>/dev/null || true
    settle 0.5
    xdotool mousemove $((SX + 64)) $((SY + 448)) click 1  # Save changes: enabled once the drop marked the row
  }
  # A drag under Wine now and then ends before the pointer reaches the
  # target; the save question says whether this one marked the row.
  drag_row_to_second
  shows_up "Save to Pak" 5 || drag_row_to_second
  expect_window "Save to Pak" && {
    settle
    xdotool key Return
    gone "Save to Pak"
  }
  settle 1.5
  cmp -s <(extract_entry "$second_archive" video/intro.bik) <(extract_entry "$archive" scripts/quests/lost_lantern.txt) ||
    fail "the row dropped on the second window was not saved into it"
  xdotool mousemove $((SX + 649)) $((SY + 448)) click 1  # Exit
fi
for _ in $(seq 100); do kill -0 "$second_program" 2>/dev/null || break; sleep 0.1; done
kill "$second_program" 2>/dev/null || true
wait "$second_program" 2>/dev/null || true
xdotool windowactivate --sync "$main" 2>/dev/null || true
settle 0.5

# 11. Exit ends the program with exit code 0.
geometry_of "$main"
click_at 649 448
ends_with Exit 0

# 12. A missing archive named on the command line: "Error reading the file"
# shows, wide enough for its caption, and no splash comes over it; OK ends
# the program with exit code 1.
"$wine64" "$work/program/Stowix.exe" "$(windows_path "$work/no such.pak")" >"$work/stowix.log" 2>&1 &
program=$!
for _ in $(seq 300); do
  box=$(xdotool search --onlyvisible --name '^Qel Stowix$' 2>/dev/null | while read -r id; do
    [[ "$(xdotool getwindowgeometry "$id" | awk '/Geometry/ {print $2}')" != 696x488 ]] && echo "$id"
  done | head -1) || true
  [[ -n "$box" ]] && break
  sleep 0.2
done
if [[ -z "${box:-}" ]]; then
  fail "no box for a missing archive on the command line"
else
  settle 1.5  # Timer1 has ticked many times meanwhile
  shot 14-missing-archive
  xdotool search --onlyvisible --name '^Form_Splash$' >/dev/null 2>&1 && fail "the splash came over the box"
  geometry_of "$box"
  ((W >= 170)) || fail "the box is $W pixels wide: too narrow for its caption"
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  xdotool key Return
fi
ends_with "the fatal box" 1

echo "screens in $shots: $(ls "$shots" | tr '\n' ' ')"
((failures == 0)) || { echo "$failures failure(s)" >&2; exit 1; }
echo "window test under Wine: passed"
