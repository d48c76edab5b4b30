#!/usr/bin/env bash
# Cross-builds the Windows programs with MinGW-w64 and packs a zip for each
# architecture: stowix-cli.exe, Stowix.exe (once the window program is part
# of the tree), readme.txt and LICENSE.txt, statically linked, nothing else
# to install; and beside it an installer of the same files made with NSIS
# (packaging/windows/installer.nsi), where makensis is installed.
#   scripts/build_windows.sh [i686|x86_64]...     (both when none is named)
# Builds in build/win-ARCH; the zips and installers land in build/windows/.
# STOWIX_WINDOWS_TARGETS=all also builds the tests of the x86_64 build
# (scripts/test_windows.sh runs them).
set -euo pipefail
cd "$(dirname "$0")/.."

architectures=("$@")
[[ ${#architectures[@]} -gt 0 ]] || architectures=(i686 x86_64)
version=$(sed -n 's/^project(QelStowix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD/..} CCACHE_NOHASHDIR=1
fi

mkdir -p build/windows
for arch in "${architectures[@]}"; do
  case "$arch" in i686|x86_64) ;; *) echo "unknown architecture: $arch" >&2; exit 2 ;; esac
  dir=build/win-$arch
  # Tests run only where Wine can run them: the 64-bit build. A build that
  # has them keeps them.
  tests=()
  [[ ${STOWIX_WINDOWS_TARGETS:-} == all && $arch == x86_64 ]] && tests=(-DSTOWIX_BUILD_TESTS=ON)
  cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-$arch.cmake -DCMAKE_BUILD_TYPE=Release \
    -DSTOWIX_WERROR=ON "${tests[@]}" "${launcher[@]}" >/dev/null
  targets=(stowix-cli)
  # The native window program, target Stowix, where the tree has it.
  if cmake --build "$dir" --target help | grep -q '^Stowix:'; then targets+=(Stowix); fi
  if [[ ${STOWIX_WINDOWS_TARGETS:-} == all ]]; then
    cmake --build "$dir" -j2
  else
    cmake --build "$dir" -j2 --target "${targets[@]}"
  fi

  # The zip: one folder, the programs stripped of their symbols.
  stage=$dir/zip/qel-stowix-$version-windows-$arch
  rm -rf "$dir/zip" && mkdir -p "$stage"
  for target in "${targets[@]}"; do
    $arch-w64-mingw32-strip -o "$stage/$target.exe" "$dir/bin/$target.exe"
  done
  cp "$dir/bin/readme.txt" "$dir/bin/LICENSE.txt" "$stage/"
  zip_file=$PWD/build/windows/qel-stowix-$version-windows-$arch.zip
  rm -f "$zip_file"
  (cd "$dir/zip" && zip -qr -X "$zip_file" "$(basename "$stage")")
  echo "$zip_file"

  setup_file=$PWD/build/windows/qel-stowix-$version-windows-$arch-setup.exe
  if [[ -f "$stage/Stowix.exe" ]] && command -v makensis >/dev/null; then
    rm -f "$setup_file"
    makensis -V2 -DVERSION="$version" -DARCH="$arch" -DSTAGE="$PWD/$stage" -DOUTFILE="$setup_file" \
      -DICON="$PWD/app/win32/art/stowix.ico" packaging/windows/installer.nsi >/dev/null
    echo "$setup_file"
  elif [[ -f "$stage/Stowix.exe" ]]; then
    echo "makensis not found (Debian package nsis): no installer" >&2
  fi
done
