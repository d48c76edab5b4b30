#!/usr/bin/env bash
# Installs what building and testing Qel Stowix needs from Debian's packages.
# Quiet and quick when everything is there already.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config ccache
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick openbox fonts-dejavu-core fonts-liberation2
  clang libclang-rt-14-dev
  zip unzip tar time python3 bc
  libcli11-dev nlohmann-json3-dev libxxhash-dev
  desktop-file-utils shared-mime-info man-db file dpkg-dev
  # The Windows programs: cross compilers (the -posix thread model has std::mutex)
  # and the 64-bit Wine that runs their tests. Never wine32: it breaks the wine
  # wrapper for 64-bit programs and 32-bit programs cannot run here anyway.
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64 wine wine64
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}" >&2
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
