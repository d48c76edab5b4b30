#!/usr/bin/env bash
# Builds the Debian packages stowix-cli and qel-stowix with dpkg-buildpackage
# (debian/, the system's compiler flags and hardening) and tries them:
#   - stowix-cli depends on no Qt, only on the C and C++ runtime;
#   - each package holds exactly its files (tests/install/*.files);
#   - both unpacked into a scratch root: stowix-cli runs from there, and the
#     read-me, desktop entry, MIME type, icons and metainfo are checked there
#     (tests/install/installed_tree.sh);
#   - lintian finds no error and no warning in them nor in the source package.
#   scripts/package.sh      the packages land in build/deb/
# The build runs in a copy of the tree under build/deb/, so the tree itself
# stays as it was; the tests are not built there (scripts/test.sh runs them).
set -euo pipefail
cd "$(dirname "$0")/.."

out=$PWD/build/deb
version=$(dpkg-parsechangelog -S Version)
source_dir=$out/src/qel-stowix-$version

# The copy: the files git knows or would add (nothing ignored, so no build
# folder), or everything but build/ and .git outside a git checkout.
rm -rf "$out" && mkdir -p "$source_dir"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$source_dir"
else
  tar --exclude=./build --exclude=./.git -cf - . | tar -xf - -C "$source_dir"
fi

# ccache, where present, keeps the objects of the last package build (the copy
# always lies at the same path, so the compiler sees the same command lines).
# debhelper gives the build a HOME of its own: the cache's place is named.
if [[ -d /usr/lib/ccache ]]; then
  export PATH=/usr/lib/ccache:$PATH CCACHE_NOHASHDIR=1 CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir)}
fi
echo "dpkg-buildpackage in $source_dir" >&2
if ! (cd "$source_dir" && DEB_BUILD_OPTIONS="nocheck noautodbgsym ${DEB_BUILD_OPTIONS:-}" \
      dpkg-buildpackage -us -uc -b -J"$(nproc)") >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log" >&2
  echo "package.sh: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
  exit 1
fi
# The source package too, for lintian's look at debian/ itself.
(cd "$source_dir" && debian/rules clean && dpkg-source -b .) >>"$out/build.log" 2>&1 ||
  { tail -n 20 "$out/build.log" >&2; echo "package.sh: the source package failed" >&2; exit 1; }
mv "$out"/src/*.deb "$out"/src/*.changes "$out"/src/*.buildinfo "$out"/src/*.dsc "$out"/src/*.tar.* "$out/"
rm -rf "$out/src"
cli=$out/stowix-cli_${version}_$(dpkg --print-architecture).deb
window=$out/qel-stowix_${version}_$(dpkg --print-architecture).deb

status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# The command line needs the C and C++ runtime and nothing else.
cli_depends=$(dpkg-deb -f "$cli" Depends)
for dependency in $(sed 's/([^)]*)//g; s/[,|]/ /g' <<<"$cli_depends"); do
  case $dependency in
    libc6 | libgcc-s1 | libstdc++6) ;;
    *) fail "stowix-cli depends on $dependency: $cli_depends" ;;
  esac
done
window_depends=$(dpkg-deb -f "$window" Depends)
[[ $window_depends == *libqt6widgets6* && $window_depends == *qt6-qpa-plugins* ]] ||
  fail "qel-stowix does not depend on Qt 6 Widgets and its platform plugins: $window_depends"

# Each package holds its own files, the two together all that is installed.
for deb in "$cli" "$window"; do
  package=$(dpkg-deb -f "$deb" Package)
  if ! diff -u "tests/install/$package.files" \
       <(dpkg-deb -c "$deb" | grep -v '^d' | awk '{print substr($6, 3)}' | LC_ALL=C sort); then
    fail "$package holds other files than tests/install/$package.files"
  fi
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$cli" "$root"
dpkg-deb -x "$window" "$root"
"$root/usr/bin/stowix-cli" --version
tests/install/installed_tree.sh --root "$root" || fail "the unpacked packages fail the installed tree's checks"

lintian --fail-on error,warning --display-info "$out"/*.changes "$out"/*.dsc || fail "lintian finds errors or warnings"

for deb in "$cli" "$window"; do
  echo "$(basename "$deb"): $(dpkg-deb -c "$deb" | grep -vc '/$') files; Depends: $(dpkg-deb -f "$deb" Depends)"
done
exit $status
