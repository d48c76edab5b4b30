#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds both programs and starts the window.
#   scripts/run.sh [ARCHIVE]     an archive named here is opened at once
# Without a display (a server, a container) it builds all the same and shows
# the command line at work on a demo archive instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run
# Only the programs: the tests and benchmarks are built by scripts/test.sh.
scripts/build.sh release stowix stowix-cli

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" || -n "${QT_QPA_PLATFORM:-}" ]]; then
  exec build/release/app/window/stowix "$@"
fi

cli=build/release/app/cli/stowix-cli
demo=build/release/demo.pak
python3 scripts/make_demo_pak.py "$demo"
cat <<EOF

Both programs are built. No display was found, so the window was not started:
it needs a desktop session (X11 or Wayland), where scripts/run.sh starts it.
The command line works from any shell: $PWD/$cli
(--help, or COMMAND --help). Here it is at work on a demo archive, $demo:
EOF
show() {
  echo
  echo "\$ $*"
  "$@"
}
show "$cli" list --long "$demo"
show "$cli" info "$demo" textures/walls/stone_wall01.bmp
