#!/usr/bin/env bash
# Two saves at once, many times over.
# First, two archives named x.pak in different folders share one backup
# directory: every backup must be a whole old archive and none may be
# overwritten by the other save.
# Then two saves of the same archive, each replacing another entry: after
# every round the archive loads and passes `check`, and each run's exit
# status tells the truth: its entry holds the new data exactly when it
# reported success.
#   tests/concurrent_saves.sh STOWIX_CLI [ROUNDS]
set -euo pipefail
cli=$(realpath "$1")
rounds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEPREFIX="$work/prefix" LC_ALL=C
backups="$WINEPREFIX/drive_c/temp/packs/Stowix Backups"
mkdir -p "$work/a" "$work/b"
python3 "$here/../bench/make_big_archive.py" "$work/a.orig" 8 50
python3 "$here/../bench/make_big_archive.py" "$work/b.orig" 9 60
echo "replacement" > "$work/replacement.txt"

for round in $(seq 1 "$rounds"); do
  cp "$work/a.orig" "$work/a/x.pak"
  cp "$work/b.orig" "$work/b/x.pak"
  "$cli" replace "$work/a/x.pak" "#1=$work/replacement.txt" >/dev/null & first=$!
  "$cli" replace "$work/b/x.pak" "#1=$work/replacement.txt" >/dev/null & second=$!
  wait "$first" || { echo "round $round: the first save failed" >&2; exit 1; }
  wait "$second" || { echo "round $round: the second save failed" >&2; exit 1; }
done

from_a=0 from_b=0 broken=0
for backup in "$backups"/x.pak.*; do
  if cmp -s "$backup" "$work/a.orig"; then from_a=$((from_a + 1))
  elif cmp -s "$backup" "$work/b.orig"; then from_b=$((from_b + 1))
  else echo "$(basename "$backup") is no whole archive" >&2; broken=$((broken + 1)); fi
done
echo "rounds: $rounds, backups of the first archive: $from_a, of the second: $from_b, broken: $broken"
[[ $broken -eq 0 && $from_a -eq $rounds && $from_b -eq $rounds ]]

# The same archive. Entries 5 and 6 (small ones behind four large ones, so
# that the saves overlap) get replacements of other sizes: a save that
# worked from a stale layout would leave a broken archive.
head -c 3001 /dev/urandom > "$work/r5.bin"
head -c 7003 /dev/urandom > "$work/r6.bin"
mkdir -p "$work/same"
both_saved=0 one_saved=0 lies=0
# Entry N of the archive as a file; its data must equal `expected`.
holds() {
  rm -rf "$work/out"
  "$cli" extract "$work/same/x.pak" "#$1" --flat -C "$work/out" >/dev/null 2>&1 || return 1
  cmp -s "$work/out/$(ls "$work/out")" "$2"
}
for round in $(seq 1 "$rounds"); do
  cp "$work/a.orig" "$work/same/x.pak"
  rm -rf "$work/original"
  "$cli" extract "$work/same/x.pak" "#5" "#6" --flat -C "$work/original" >/dev/null
  "$cli" replace "$work/same/x.pak" "#5=$work/r5.bin" >/dev/null 2>"$work/err5" & first=$!
  "$cli" replace "$work/same/x.pak" "#6=$work/r6.bin" >/dev/null 2>"$work/err6" & second=$!
  status5=0 status6=0
  wait "$first" || status5=$?
  wait "$second" || status6=$?

  if ! "$cli" check "$work/same/x.pak" >/dev/null 2>&1; then
    echo "round $round: the archive does not pass check" >&2; lies=$((lies + 1)); continue
  fi
  for entry in 5 6; do
    status_var=status$entry
    status=${!status_var}
    original=$(ls "$work/original" | sed -n "$((entry - 4))p")
    if [[ $status -eq 0 ]] && ! holds "$entry" "$work/r$entry.bin"; then
      echo "round $round: the save of entry $entry reported success but its data is not in the archive" >&2
      lies=$((lies + 1))
    elif [[ $status -ne 0 ]] && ! holds "$entry" "$work/original/$original"; then
      echo "round $round: the save of entry $entry reported failure but the archive changed" >&2
      cat "$work/err$entry" >&2
      lies=$((lies + 1))
    fi
  done
  if [[ $status5 -eq 0 && $status6 -eq 0 ]]; then both_saved=$((both_saved + 1)); else one_saved=$((one_saved + 1)); fi
  [[ -e "$work/same/x.pak.Stowix" ]] && { echo "round $round: a temporary file was left" >&2; lies=$((lies + 1)); }
done
echo "same archive: rounds $rounds, both saved $both_saved, one refused $one_saved, faults $lies"
[[ $lies -eq 0 ]]
