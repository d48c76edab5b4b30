#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what landed there: the
# file list, the programs, the desktop entry, the MIME type and the icons.
#   installed_tree.sh BUILD_DIR EXPECTED_FILE_LIST
set -euo pipefail
build=$1
expected=$(realpath "$2")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

cmake --install "$build" --prefix "$root/usr" >/dev/null
cd "$root"
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# Every file and link, and nothing else.
if ! diff -u "$expected" <(find usr \( -type f -o -type l \) | LC_ALL=C sort); then
  fail "the installed files differ from $expected"
fi

version=$(usr/bin/stowix-cli --version) || fail "stowix-cli --version exits $?"
[[ $version == "stowix-cli 1.0.1.0 (Qel Stowix 1.01)" ]] || fail "stowix-cli --version says: $version"

if [[ -e usr/bin/stowix ]]; then
  # "Read me" looks next to the program itself, where the link leads.
  program=$(readlink -f usr/bin/stowix)
  [[ -x $program && -f $(dirname "$program")/readme.txt ]] || fail "no readme.txt beside $program"

  desktop-file-validate usr/share/applications/qel-stowix.desktop || fail "the desktop entry is not valid"
  grep -qx 'MimeType=application/x-dunmarrow-pak;' usr/share/applications/qel-stowix.desktop ||
    fail "the desktop entry does not open the archives' MIME type"

  # The MIME database built from the shared type and ours: our globs outrank the generic *.pak.
  mkdir -p mime/packages
  cp usr/share/mime/packages/qel-stowix.xml mime/packages/
  [[ -f /usr/share/mime/packages/freedesktop.org.xml ]] && cp /usr/share/mime/packages/freedesktop.org.xml mime/packages/
  XDG_DATA_DIRS=$root update-mime-database "$root/mime" || fail "update-mime-database refuses the MIME type"
  first=$(grep -m1 ':\*\.pak$' mime/globs2 || true)
  [[ $first == 60:application/x-dunmarrow-pak:\*.pak ]] || fail "the first *.pak glob is: $first"
  grep -q '^60:application/x-dunmarrow-pak:\*\.pk1$' mime/globs2 || fail "no *.pk1 glob"
  grep -aq 'KAPB' mime/magic || fail "no KAPB magic"

  for icon in usr/share/icons/hicolor/*/apps/qel-stowix.png; do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    file "$icon" | grep -q "PNG image data, ${size/x/ x }," || fail "$icon is not a ${size} PNG: $(file -b "$icon")"
  done
fi

for page in usr/share/man/man1/*.1; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null || true)
  [[ -z $warnings ]] || fail "$page: $warnings"
done
bash -n usr/share/bash-completion/completions/stowix-cli || fail "the completion script does not parse"

exit $status
