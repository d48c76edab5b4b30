#!/usr/bin/env bash
# Runs the window program as a user would, on a virtual X display (Xvfb) with
# a window manager (openbox), driven with xdotool, and keeps what it shows:
#   docs/screenshot.png       the main window with marked rows
#   $SHOTS/NN-*.png           the whole screen at each step (default /tmp/stowix-shots)
# Each dialog and box is found by its caption as the X server holds it, so a
# caption that differs by one character fails the run.
#   scripts/screenshot.sh [BUILD_DIR]     (default build/release, built when missing)
#   BIG_MIB=300 scripts/screenshot.sh     size of the cinematic that makes the extraction long
set -euo pipefail
[[ -n "${TRACE:-}" ]] && { PS4='+ $(date +%T.%N | cut -c1-12) '; set -x; }
cd "$(dirname "$0")/.."
build=${1:-build/release}
[[ -x "$build/app/window/stowix" ]] || scripts/build.sh release
shots=${SHOTS:-/tmp/stowix-shots}
big_mib=${BIG_MIB:-300}
mkdir -p "$shots" docs
rm -f "$shots"/[0-9][0-9]-*.png

source scripts/desktop_walk.sh

# The game: its archive, two files that can replace entries of it, and a
# registry entry in a Wine prefix whose drive Z: links to the root, as Wine has it.
game="$work/Games/Dunmarrow"
archive="$game/packs/Dunmarrow_data.pak"
mkdir -p "$game/packs" "$game/textures/walls" "$work/prefix/dosdevices" "$work/out"
scripts/make_demo_pak.py "$archive" "$big_mib"
printf 'new wall\n' >"$game/textures/walls/stone_wall01.bmp"
printf 'new wall\n' >"$game/textures/walls/stone_wall02.bmp"
ln -s / "$work/prefix/dosdevices/z:"
python3 - "$game" "$work/prefix/system.reg" <<'EOF'
import sys
install_dir = "Z:" + sys.argv[1].replace("/", "\\") + "\\"
with open(sys.argv[2], "w") as reg:
    reg.write("WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n")
    reg.write("[Software\\\\Orvane\\\\Dunmarrow] 1700000000\n")
    reg.write('"InstallDir"="%s"\n' % install_dir.replace("\\", "\\\\"))
EOF
# A copy of the archive deep in a collection of mods: a long path for the report.
long_dir="$work/Archive of old mods/Dunmarrow community patches collected between 2003 and 2009 - keep/unofficial-patch-1.3-with-restored-textures-and-fixed-ravine-lighting/packs"
mkdir -p "$long_dir"
scripts/make_demo_pak.py "$long_dir/Dunmarrow_data.pak"

# A free display number, a screen of 1024 x 768, and the window manager.
start_desktop 77

export WINEPREFIX="$work/prefix" QT_QPA_PLATFORM=xcb
"$build/app/window/stowix" >"$work/stowix.log" 2>&1 &
pids+=($!)

shot() { import -window root "$shots/$1.png"; }
# The visible window whose title is exactly $1; its id, or a failure.
window_named() {
  local pattern id
  pattern="^$(printf '%s' "$1" | sed 's/[][\.*^$?+(){}|/]/\\&/g')\$"
  # A search meets windows that close while it walks the tree (xdotool then
  # gives up at once): ask again until the window is there, for up to 10 s.
  for _ in $(seq 50); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1) || true
    [[ -n "$id" ]] && break
    sleep 0.2
  done
  if [[ -z "$id" || "$(xdotool getwindowname "$id")" != "$1" ]]; then
    fail "no window titled exactly '$1'; visible: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
    return 1
  fi
  echo "$id"
}
# Client area of the main window, and its row centres.
main_geometry() {
  local info
  info=$(xwininfo -id "$main")
  X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
}
row_y() { echo $((Y + 40 + 17 + 16 * $1 + 8)); }
click_row() { xdotool mousemove $((X + 250)) "$(row_y "$1")" click "${2:-1}"; }
settle() { sleep "${1:-0.6}"; }

# 1. The splash opens by itself; a click closes it.
splash=$(window_named Form_Splash) || exit 1
settle 1
shot 01-splash
eval "$(xdotool getwindowgeometry --shell "$splash")"
xdotool mousemove $((X + 60)) $((Y + 60)) click 1
settle

# 2. The main window: caption, a dialog border with a close box only.
main=$(window_named "Qel Stowix") || exit 1
main_geometry
hints=$(xprop -id "$main" _MOTIF_WM_HINTS | sed 's/.*= //')
functions=$(cut -d, -f2 <<<"$hints")
# Motif functions: 0x08 minimise and 0x10 maximise must be absent; 0x20 close present.
(((functions & 0x18) == 0 && (functions & 0x20) != 0)) || fail "window functions $functions offer more than closing"
xprop -id "$main" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE && fail "the window manager offers to maximise"
xprop -id "$main" WM_NORMAL_HINTS | grep -q 'minimum size: 696 by 488' || fail "the window is not of fixed size"
shot 02-started

# 3. Open...: the dialog starts in the game's packs directory, by its real path.
xdotool mousemove $((X + 660)) $((Y + 20)) click 1
open=$(window_named "Open PAK Archive") || exit 1
settle
shot 03-open-dialog
xdotool type --delay 20 "Dunmarrow_data.pak"
xdotool key Return
settle 1
shot 04-opened

# 4. Three rows selected, then marked by the files in the game's directories.
click_row 0
xdotool keydown shift
click_row 2
xdotool keyup shift
settle 0.3
shot 05-selected
click_row 2 3
settle 0.4
xdotool key Down Down Down Right Right Return  # replace content > of selected files > original directories
settle
shot 06-marked-selected
click_row 5
xdotool mousemove $((X + 300)) $((Y + 478))  # over the status line: no tooltip in the picture
settle
shot 07-marked
import -window root -crop "696x488+$X+$Y" +repage docs/screenshot.png
echo "docs/screenshot.png: 696x488"

# 5. The replacement chooser, cancelled.
click_row 3 3
settle 0.4
xdotool key Down Down Down Down Right Return  # replace content > of selected file
window_named "Choose file for replacement" >/dev/null && { settle; shot 08-replacement-chooser; xdotool key Escape; }
settle

# 6. A long extraction: all files to a chosen directory. The closed chooser
# must vanish at once, and the status line and the progress bar must show.
click_row 3 3
settle 0.4
xdotool key Down Down Down Right Down Return  # extract all files > to specified directory
window_named "Specify directory for output" >/dev/null && {
  settle
  shot 09-directory-chooser
  xdotool key ctrl+a
  xdotool type --delay 20 "$work/out"
  xdotool key Return
}
# The shot is taken as soon as the first entry is written, while the big
# one is still to come.
for _ in $(seq 500); do
  [[ -f "$work/out/stone_wall01.bmp" ]] && break
  sleep 0.01
done
shot 10-extracting
for _ in $(seq 600); do
  [[ -f "$work/out/finale.bik" && $(stat -c %s "$work/out/finale.bik") -ge $((big_mib * 1024 * 1024)) ]] && break
  sleep 0.2
done
settle 1
shot 11-extracted

# 7. The same again: the overwrite question, cancelled.
click_row 3 3
settle 0.4
xdotool key Down Down Down Right Down Return
window_named "Specify directory for output" >/dev/null && {
  settle
  xdotool key ctrl+a
  xdotool type --delay 20 "$work/out"
  xdotool key Return
}
window_named "Files already exist, overwrite?" >/dev/null && { settle; shot 12-overwrite-question; xdotool key Escape; }
settle

# 8. Save changes: the confirmation, cancelled.
xdotool mousemove $((X + 60)) $((Y + 448)) click 1
window_named "Save to Pak" >/dev/null && { settle; shot 13-save-question; xdotool key Escape; }
settle

# 8b. The marks kept as a mod set; the archive saved, so that marking from
# the set again finds its entries changed; a backup chosen and restored.
popup_last() {  # the n-th item from the end of the context menu of row 3
  click_row 3 3
  settle 0.4
  for _ in $(seq "$1"); do xdotool key Up; done
  xdotool key Return
}
popup_last 3  # save marks as mod set...
window_named "Save marks as mod set" >/dev/null && {
  settle
  shot 17-save-mod-set
  xdotool type --delay 5 "$work/walls.set"
  xdotool key Return
}
settle
[[ -f "$work/walls.set" ]] || fail "no mod set written"
shot 18-mod-set-saved
xdotool mousemove $((X + 60)) $((Y + 448)) click 1
window_named "Save to Pak" >/dev/null && { settle; xdotool key Return; }
# The save writes the whole archive anew: the window takes no input meanwhile.
for _ in $(seq 300); do [[ -f "$game/packs/Stowix Backups/Dunmarrow_data.pak.1" && ! -e "$archive.Stowix" ]] && break; sleep 0.1; done
settle 3
popup_last 2  # mark from mod set...
window_named "Mark from mod set" >/dev/null && {
  settle
  xdotool type --delay 5 "$work/walls.set"
  xdotool key Return
}
window_named "Mark from mod set" >/dev/null && { settle; shot 19-mod-set-changed-entries; xdotool key Escape; }
settle
popup_last 1  # restore a backup...
window_named "Restore a backup" >/dev/null && { settle 1; shot 20-restore-table; xdotool key Return; }
window_named "Restore a backup" >/dev/null && { settle; shot 21-restore-question; xdotool key Return; }
settle 2
shot 22-restored
ls "$game/packs/Stowix Backups/Dunmarrow_data.pak.2" >/dev/null || fail "the archive as it was is not kept as backup 2"

# 9. The copy with the long path, opened by its full path, and its report.
xdotool mousemove $((X + 660)) $((Y + 20)) click 1
window_named "Open PAK Archive" >/dev/null && {
  settle
  xdotool type --delay 5 "$long_dir/Dunmarrow_data.pak"
  xdotool key Return
}
settle 1
click_row 0
xdotool key Return  # Enter on the list reports on the entry
window_named "Info on File:  stone_wall01.bmp" >/dev/null && { settle; shot 14-report-long-path; xdotool key Return; }
settle
shot 15-after-report

# 10. Enter on a focused button presses it: About shows the splash again.
xdotool mousemove $((X + 560)) $((Y + 448)) click 1
# The splash shown again is a window of its own, not the one of the start.
again=$(window_named Form_Splash) && { settle; eval "$(xdotool getwindowgeometry --shell "$again")"; xdotool mousemove $((X + 60)) $((Y + 60)) click 1; }
settle
xdotool search --onlyvisible --name '^Form_Splash$' >/dev/null && fail "the splash stays open after a click"
main_geometry
xdotool key Return
window_named Form_Splash >/dev/null && { settle; shot 16-about-by-enter; eval "$(xdotool getwindowgeometry --shell "$splash")"; xdotool mousemove $((X + 60)) $((Y + 60)) click 1; }
settle

echo "screens in $shots:"
ls "$shots"
((failures == 0)) || { echo "$failures failure(s)" >&2; exit 1; }
