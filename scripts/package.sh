#!/usr/bin/env bash
# Makes the Debian package of a build and tries it: unpacked into a scratch
# root, its stowix-cli must run from there, and it must depend on Qt 6.
#   scripts/package.sh [BUILD_DIR]     (default build/release, built when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
[[ -f "$build/CPackConfig.cmake" ]] || scripts/build.sh release

rm -f "$build"/qel-stowix_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
deb=$(ls "$build"/qel-stowix_*.deb)

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
"$root/usr/bin/stowix-cli" --version
depends=$(dpkg-deb -f "$deb" Depends)
if [[ $depends != *libqt6widgets6* ]]; then
  echo "$deb does not depend on Qt 6 Widgets: $depends" >&2
  exit 1
fi
echo "$deb: $(dpkg-deb -c "$deb" | grep -vc '/$') files; Depends: $depends"
