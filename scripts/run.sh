#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the window program and starts it.
#   scripts/run.sh [ARCHIVE]     an archive named here is opened at once
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "run.sh: no display: start it in a desktop session, or use build/release/app/cli/stowix-cli from a shell (scripts/build.sh release)." >&2
  exit 1
fi
scripts/setup.sh
# Only the programs: the tests and benchmarks are built by scripts/test.sh.
scripts/build.sh release stowix stowix-cli
exec build/release/app/window/stowix "$@"
