#!/usr/bin/env bash
# Configures and builds one flavour of the project.
#   scripts/build.sh release|ci|sanitize [TARGET...]   (every target when none is named)
set -euo pipefail
cd "$(dirname "$0")/.."

flavour=${1:-release}
case "$flavour" in
  release)  options=(-DCMAKE_BUILD_TYPE=Release -DSTOWIX_BUILD_TESTS=OFF) ;;  # the programs, for use
  ci)       options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTOWIX_WERROR=ON) ;;
  sanitize) options=(-DCMAKE_BUILD_TYPE=Debug -DSTOWIX_WERROR=ON -DSTOWIX_SANITIZE=ON) ;;
  *) echo "unknown flavour: $flavour" >&2; exit 2 ;;
esac

# ccache, where present, shares compiled objects between builds and checkouts.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD/..} CCACHE_NOHASHDIR=1
fi
cmake -S . -B "build/$flavour" -G Ninja "${options[@]}" "${launcher[@]}" >/dev/null
shift || true
cmake --build "build/$flavour" ${1:+--target "$@"}
