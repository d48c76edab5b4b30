#!/usr/bin/env bash
# Checks an installed tree: the file list, the programs, the read-me where the
# window finds it, the desktop entry, the MIME type, the icons, the AppStream
# metainfo, the manual pages and the completion.
#   installed_tree.sh BUILD_DIR EXPECTED_FILE_LIST   installs the build into a scratch prefix first
#   installed_tree.sh --root ROOT                    a tree already there (the unpacked packages)
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if [[ $1 == --root ]]; then
  root=$(realpath "$2")
  expected=
else
  expected=$(realpath "$2")
  root=$scratch/root
  cmake --install "$1" --prefix "$root/usr" >/dev/null
fi
cd "$root"
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# Every file and link, and nothing else.
if [[ -n $expected ]] && ! diff -u "$expected" <(find usr \( -type f -o -type l \) | LC_ALL=C sort); then
  fail "the installed files differ from $expected"
fi

version=$(usr/bin/stowix-cli --version) || fail "stowix-cli --version exits $?"
[[ $version == "stowix-cli 1.0.1.0 (Qel Stowix 1.01)" ]] || fail "stowix-cli --version says: $version"

if [[ -e usr/bin/stowix ]]; then
  # Answered on the terminal, with no display to open a window on.
  version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM usr/bin/stowix --version) ||
    fail "stowix --version exits $? without a display"
  [[ $version == "stowix 1.0.1.0 (Qel Stowix 1.01)" ]] || fail "stowix --version says: $version"
  # "Read me" looks next to the program itself, where the link leads; the
  # read-me there leads on to the documentation's directory.
  program=$(readlink -f usr/bin/stowix)
  [[ -x $program ]] || fail "usr/bin/stowix leads to no program: $program"
  readme=$(readlink -f "$(dirname "$program")/readme.txt")
  [[ -f $readme && $readme == "$root/usr/share/doc/qel-stowix/readme.txt" ]] ||
    fail "readme.txt beside $program leads to $readme, not to usr/share/doc/qel-stowix/readme.txt"

  desktop=usr/share/applications/io.github.qelstowix.QelStowix.desktop
  desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
  grep -qx 'MimeType=application/x-dunmarrow-pak;' "$desktop" || fail "the desktop entry does not open the archives' MIME type"

  # The store's metainfo names the desktop entry and is valid.
  metainfo=usr/share/metainfo/io.github.qelstowix.QelStowix.metainfo.xml
  appstreamcli validate --no-net --pedantic "$metainfo" >"$scratch/appstream" 2>&1 ||
    fail "the metainfo is not valid: $(cat "$scratch/appstream")"
  grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $(basename "$desktop")"

  # The MIME database built from the shared type and ours: our globs outrank the generic *.pak.
  mkdir -p "$scratch/mime/packages"
  cp usr/share/mime/packages/qel-stowix.xml "$scratch/mime/packages/"
  [[ -f /usr/share/mime/packages/freedesktop.org.xml ]] && cp /usr/share/mime/packages/freedesktop.org.xml "$scratch/mime/packages/"
  XDG_DATA_DIRS=$scratch update-mime-database "$scratch/mime" || fail "update-mime-database refuses the MIME type"
  first=$(grep -m1 ':\*\.pak$' "$scratch/mime/globs2" || true)
  [[ $first == 60:application/x-dunmarrow-pak:\*.pak ]] || fail "the first *.pak glob is: $first"
  grep -q '^60:application/x-dunmarrow-pak:\*\.pk1$' "$scratch/mime/globs2" || fail "no *.pk1 glob"
  grep -aq 'KAPB' "$scratch/mime/magic" || fail "no KAPB magic"

  # Every size of the icon theme, with transparency, and the scalable source.
  for size in 16 24 32 48 64 128 256; do
    icon=usr/share/icons/hicolor/${size}x${size}/apps/qel-stowix.png
    file "$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
      fail "$icon is not a ${size}x${size} PNG with alpha: $(file -b "$icon" 2>&1)"
  done
  grep -q '<svg' usr/share/icons/hicolor/scalable/apps/qel-stowix.svg || fail "no scalable icon"
fi

for page in usr/share/man/man1/*.1*; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null || true)
  [[ -z $warnings ]] || fail "$page: $warnings"
done
bash -n usr/share/bash-completion/completions/stowix-cli || fail "the completion script does not parse"

exit $status
