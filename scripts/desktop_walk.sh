# What the scripts that drive a window on a virtual display share; source it
# from the repository's root. A scratch folder in $work, removed at the end
# with every process in $pids (the last started first) and the Wine server of
# $WINEPREFIX when one is set; fail() says what went wrong and counts it.
work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  [[ -n "${WINEPREFIX:-}" ]] && WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# A Linux path as a Windows program under Wine names it: drive Z: is the root.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# A free X display from number $1 on, of size $2 (default 1024x768), with
# openbox as its window manager; DISPLAY is exported.
start_desktop() {
  local number=$1
  while [[ -e "/tmp/.X11-unix/X$number" || -e "/tmp/.X$number-lock" ]]; do number=$((number + 1)); done
  export DISPLAY=":$number"
  Xvfb "$DISPLAY" -screen 0 "${2:-1024x768}x24" -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
}
