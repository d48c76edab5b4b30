#!/usr/bin/env bash
# The modder's loop in the Qt window, as a user goes through it on a virtual
# X display (Xvfb, openbox, xdotool): Ctrl+F finds entries, F3 steps through
# them, letters typed in the list go to a name, F4 hands an entry to its
# program (a stand-in opener that changes the file a moment later), the edit
# comes back as a mark, Save writes it; stowix-cli then reads the entry's
# bytes from the archive. Screens land in $SHOTS (default /tmp/stowix-edit-shots).
#   scripts/edit_walk.sh [BUILD_DIR]     (default build/ci)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci}
shots=${SHOTS:-/tmp/stowix-edit-shots}
mkdir -p "$shots"
rm -f "$shots"/[0-9][0-9]-*.png

source scripts/desktop_walk.sh

archive="$work/packs/Dunmarrow_data.pak"
mkdir -p "$work/packs" "$work/bin" "$work/cache"
scripts/make_demo_pak.py "$archive"
# The desktop's opener, as an editor that saves the file a second later.
cat >"$work/bin/xdg-open" <<'OPENER'
#!/bin/sh
( sleep 1; printf 'edited in its program\n' >"$1" ) &
exit 0
OPENER
chmod +x "$work/bin/xdg-open"

start_desktop 87

export WINEPREFIX="$work/prefix" QT_QPA_PLATFORM=xcb XDG_CACHE_HOME="$work/cache" PATH="$work/bin:$PATH"
"$build/app/window/stowix" "$archive" >"$work/stowix.log" 2>&1 &
pids+=($!)

shot() { import -window root "$shots/$1.png"; }
window_named() {
  local pattern id=
  pattern="^$(printf '%s' "$1" | sed 's/[][\.*^$?+(){}|/]/\\&/g')\$"
  for _ in $(seq 50); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1) || true
    [[ -n "$id" ]] && break
    sleep 0.2
  done
  [[ -n "$id" ]] || { fail "no window titled '$1'"; return 1; }
  echo "$id"
}
settle() { sleep "${1:-0.6}"; }
row_y() { echo $((Y + 40 + 17 + 16 * $1 + 8)); }
click_row() { xdotool mousemove $((X + 250)) "$(row_y "$1")" click "${2:-1}"; }

splash=$(window_named Form_Splash) || exit 1
settle 1
eval "$(xdotool getwindowgeometry --shell "$splash")"
xdotool mousemove $((X + 60)) $((Y + 60)) click 1
settle
main=$(window_named "Qel Stowix") || exit 1
info=$(xwininfo -id "$main")
X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
click_row 0
settle 0.3

xdotool key ctrl+f
window_named "Find entries" >/dev/null && { settle; xdotool type --delay 20 "*.md3"; shot 01-find-box; xdotool key Return; }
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
sleep 2.5  # the opener writes after 1 s; the edit rests for half a second
shot 05-edited-and-marked
edit_folder=$(ls -d "$work/cache/qel-stowix/edit/"* 2>/dev/null | head -1)
[[ -f "$edit_folder/textures/walls/stone_wall01.bmp" ]] || fail "no working file under $work/cache/qel-stowix/edit"

xdotool mousemove $((X + 60)) $((Y + 448)) click 1
window_named "Save to Pak" >/dev/null && { settle; shot 06-save-question; xdotool key Return; }
settle 1.5
shot 07-saved
[[ -e "$edit_folder" ]] && fail "the working files stay after the save"
got=$("$build/app/cli/stowix-cli" extract --stdout "$archive" textures/walls/stone_wall01.bmp)
[[ "$got" == "edited in its program" ]] || fail "the archive holds '$got' for the edited entry"
echo "stowix-cli extract --stdout: $got"

echo "screens in $shots:"
ls "$shots"
((failures == 0)) || { echo "$failures failure(s)" >&2; exit 1; }
