#!/usr/bin/env bash
# The native Windows window under 64-bit Wine, on a virtual display with a
# window manager, at each of the given screen resolutions (Wine's LogPixels):
# the splash, the main window with an archive of 300 entries open, every
# entry marked by its file in the game's directory, and the save question
# before and after "Show Details...". Then, where the x86_64 installer is
# built, it installs silently and Wine's desktop shows its Start menu entry.
# Keeps the whole screen of each step:
#   $SHOTS/DPI-0-splash.png, DPI-1-main.png, DPI-2-save-question.png, DPI-3-save-details.png
#   $SHOTS/start-menu.png
# At 96 dpi it also walks the mod set and restore items (see below).
#   scripts/screenshot_windows.sh [DPI...]     (default 96 144 192; SHOTS default build/windows/shots)
set -euo pipefail
cd "$(dirname "$0")/.."
dpis=("$@")
[[ ${#dpis[@]} -gt 0 ]] || dpis=(96 144 192)
shots=${SHOTS:-build/windows/shots}
wine64=/usr/lib/wine/wine64
[[ -f build/win-x86_64/bin/Stowix.exe ]] || scripts/build_windows.sh x86_64 >/dev/null
mkdir -p "$shots"

source scripts/desktop_walk.sh

# The game: 300 entries, each with its file in the game's directory.
mkdir -p "$work/game"
python3 bench/make_list_inputs.py 300 "$work/game/big.pak" /dev/null --no-zip
python3 - "$work/game" <<'PY'
import os, sys
for i in range(300):
    path = os.path.join(sys.argv[1], f"data{i % 97:02d}/models/part{i % 13}/item_{i:07d}.txt")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write("x" * (i + 1))
PY

start_desktop 77 1600x1200
# No menu entries or file types of the host's desktop from Wine's side.
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
"$wine64" wineboot -i >/dev/null 2>&1
"$wine64" reg add 'HKLM\SOFTWARE\Orvane\Dunmarrow' /v InstallDir /d "$(windows_path "$work/game/")" /f >/dev/null 2>&1

window_named() {
  local deadline=$((SECONDS + ${2:-30})) found=
  while [[ -z "$found" && $SECONDS -lt $deadline ]]; do
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) || true
    [[ -z "$found" ]] && sleep 0.2
  done
  [[ -n "$found" ]] || { echo "no window '$1'" >&2; return 1; }
  echo "$found"
}
origin_of() {
  local info
  info=$(xwininfo -id "$1")
  X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
}

# The marks kept as a mod set; the archive saved after three of the game's
# files changed, so that marking from the set again finds those entries
# changed (the question); backup 1 restored.
#   96-4-save-mod-set.png, 96-5-mod-set-changed-entries.png,
#   96-6-restore-table.png, 96-7-restore-question.png, 96-8-restored.png
popup_last() {  # the n-th item from the end of the first row's context menu
  xdotool mousemove $((X + $(s 250))) $((Y + $(s 68))) click 3
  sleep 1
  for _ in $(seq "$1"); do xdotool key Up; sleep 0.2; done
  [[ -n "${DEBUG_SHOTS:-}" ]] && import -window root "$shots/debug-popup-$1.png"
  xdotool key Return
}
gone() {  # waits until no window has that title
  for _ in $(seq 100); do xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0; sleep 0.2; done
}
walk_mod_sets_and_backups() {
  origin_of "$main"
  popup_last 3
  window_named "Save marks as mod set" >/dev/null && {
    sleep 1
    import -window root "$shots/96-4-save-mod-set.png"
    xdotool type --delay 5 "$(windows_path "$work/game/all.set")"
    xdotool key Return
    gone "Save marks as mod set"
  }
  for _ in $(seq 25); do [[ -f "$work/game/all.set" ]] && break; sleep 0.2; done
  [[ -f "$work/game/all.set" ]] || echo "no mod set written" >&2
  for i in 0 1 2; do printf 'patched by the game' >"$work/game/data0$i/models/part$i/item_000000$i.txt"; done
  xdotool mousemove $((X + $(s 64))) $((Y + $(s 448))) click 1  # Save changes
  window_named "Save to Pak" >/dev/null && { sleep 0.5; xdotool key Return; gone "Save to Pak"; }
  sleep 3
  popup_last 2
  window_named "Mark from mod set" >/dev/null && {
    sleep 1
    xdotool type --delay 5 "$(windows_path "$work/game/all.set")"
    xdotool key Return
    sleep 2
  }
  window_named "Mark from mod set" >/dev/null && {
    sleep 1
    import -window root "$shots/96-5-mod-set-changed-entries.png"
    xdotool key Escape
    gone "Mark from mod set"
  }
  sleep 1
  popup_last 1
  window_named "Restore a backup" >/dev/null && {
    sleep 1
    import -window root "$shots/96-6-restore-table.png"
    xdotool key Return
    sleep 1
  }
  window_named "Restore a backup" >/dev/null && {
    sleep 1
    import -window root "$shots/96-7-restore-question.png"
    xdotool key Return
  }
  sleep 3
  import -window root "$shots/96-8-restored.png"
}

for dpi in "${dpis[@]}"; do
  wineserver -w
  "$wine64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  "$wine64" reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wineserver -w
  s() { echo $(($1 * dpi / 96)); }  # a 96-dpi distance at this resolution
  "$wine64" build/win-x86_64/bin/Stowix.exe "$(windows_path "$work/game/big.pak")" >/dev/null 2>&1 &
  program=$!
  splash=$(window_named Form_Splash 60)
  origin_of "$splash"
  sleep 1
  import -window root "$shots/$dpi-0-splash.png"
  xdotool mousemove $((X + 30)) $((Y + 30)) click 1
  main=$(window_named "Qel Stowix")
  sleep 1
  origin_of "$main"
  # Every entry marked: the context menu on the first row, replace content >
  # of all files (by files in original directories).
  xdotool mousemove $((X + $(s 250))) $((Y + $(s 68))) click 3
  sleep 0.7
  xdotool key Down Down Down Down Right Down Down Return
  sleep 2
  import -window root "$shots/$dpi-1-main.png"
  xdotool mousemove $((X + $(s 64))) $((Y + $(s 448))) click 1  # Save changes
  question=$(window_named "Save to Pak")
  sleep 1
  import -window root "$shots/$dpi-2-save-question.png"
  origin_of "$question"
  xdotool key Tab Tab  # from OK to Cancel, then Show Details
  xdotool key space
  sleep 1
  import -window root "$shots/$dpi-3-save-details.png"
  xdotool key Escape
  sleep 0.5
  [[ $dpi == 96 ]] && walk_mod_sets_and_backups
  # Exit, as a user closes it (Wine keeps a program whose X window was
  # destroyed running); killed if it has not ended within 10 s.
  origin_of "$main"
  xdotool mousemove $((X + $(s 649))) $((Y + $(s 448))) click 1
  for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break; sleep 0.2; done
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
done

version=$(sed -n 's/^project(QelStowix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
setup=build/windows/qel-stowix-$version-windows-x86_64-setup.exe
if [[ -f "$setup" ]]; then
  wineserver -w
  "$wine64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
  "$wine64" "$setup" /S
  wineserver -w
  "$wine64" explorer /desktop=shell,1024x768 >/dev/null 2>&1 &
  desktop=$(window_named "shell - Wine desktop")
  sleep 3
  origin_of "$desktop"
  xdotool mousemove $((X + 20)) $((Y + 757)) click 1  # Start
  sleep 1
  xdotool mousemove $((X + 40)) $((Y + 696))  # Programs
  sleep 1.5
  import -window root "$shots/start-menu.png"
fi
ls "$shots"
