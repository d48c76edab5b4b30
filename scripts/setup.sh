#!/usr/bin/env bash
# Installs what Qel Stowix needs from Debian's packages. Quiet and quick when
# everything is there already.
#   scripts/setup.sh run     building and running both programs (scripts/run.sh)
#   scripts/setup.sh test    all of that, and what the tests, the packages, the
#                            Windows cross-builds, fuzzing and the benchmarks need
#                            (scripts/test.sh); the default
set -euo pipefail

purpose=${1:-test}

# Building both programs, and the demo archive that run.sh shows without a display.
run_packages=(
  g++ cmake ninja-build ccache
  qt6-base-dev
  libcli11-dev nlohmann-json3-dev libxxhash-dev
  fonts-dejavu-core fonts-liberation2  # the splash's face, and a face with the window font's widths
  python3
)

test_packages=(
  libgtest-dev
  # Window tests, screenshots and the Windows window's test on a virtual display
  xvfb x11-utils xdotool imagemagick openbox
  # Fuzzing (libFuzzer)
  clang libclang-rt-14-dev
  # The Windows zips, the benchmarks and the save tests' timings
  zip unzip time bc
  # The benchmark of a save on a file system that shares blocks (an XFS image)
  xfsprogs
  # The install tree and the Debian packages
  desktop-file-utils shared-mime-info appstream man-db file dpkg-dev debhelper lintian
  # Drawing the icons again from their SVG (scripts/render_icons.sh)
  librsvg2-bin
  # The Windows programs: cross compilers (the -posix thread model has std::mutex)
  # and the 64-bit Wine that runs their tests. Never wine32: it breaks the wine
  # wrapper for 64-bit programs and 32-bit programs cannot run here anyway.
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64 wine wine64
  # The Windows installers
  nsis
)

case "$purpose" in
  run)  packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: scripts/setup.sh [run|test]" >&2; exit 2 ;;
esac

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
