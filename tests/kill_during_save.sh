#!/usr/bin/env bash
# Ends `stowix-cli replace` and `stowix-cli extract` at many moments spread
# over their run, by SIGKILL, SIGINT, SIGTERM and SIGHUP in turn.
# After every end the archive's name holds either the whole old archive or
# the whole new one, and every backup is whole. After an interrupt (not
# SIGKILL, which nothing can catch) the process has ended by that signal and
# nothing is left behind: no temporary archive, no backup of an archive that
# was not replaced, no partial extracted file.
#   tests/kill_during_save.sh STOWIX_CLI [ARCHIVE_MB] [MOMENTS]
set -euo pipefail
# Job control: background runs get SIGINT like a foreground program would.
set -m
cli=$(realpath "$1")
size_mb=${2:-300}
moments=${3:-24}
here=$(cd "$(dirname "$0")" && pwd)
signals=(KILL INT TERM HUP)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEPREFIX="$work/prefix" LC_ALL=C
backups="$WINEPREFIX/drive_c/temp/packs/Stowix Backups"

python3 "$here/../bench/make_big_archive.py" "$work/old.pak" "$size_mb"
head -c $((3 * 1024 * 1024 + 17)) /dev/urandom > "$work/replacement.bin"

# Seconds that one run of the command takes, the second of two runs (with
# the files in the cache, as during the kills).
timed() {
  local start
  start=$(date +%s.%N)
  "$@" >/dev/null
  echo "$(date +%s.%N) - $start" | bc
}

# Starts the command, sends the signal after the delay, and checks how the
# process ended. Sets `ended_by` to what happened.
run_and_signal() {
  local signal=$1 delay=$2
  shift 2
  "$@" >/dev/null 2>&1 &
  local pid=$! status=0
  sleep "$delay"
  kill "-$signal" "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || status=$?
  ended_by=$status
  if [[ $status -ne 0 && $status -ne $((128 + $(kill -l "$signal"))) ]]; then
    echo "$signal after ${delay}s: the process ended with status $status" >&2
    failures=$((failures + 1))
  fi
}

failures=0

# Saves.
for run in 1 2; do
  rm -rf "$WINEPREFIX"
  cp "$work/old.pak" "$work/x.pak"
  duration=$(timed "$cli" replace "$work/x.pak" "#2=$work/replacement.bin")
done
mv "$work/x.pak" "$work/new.pak"
rm -rf "$WINEPREFIX"
echo "one save takes ${duration}s; ending it at $moments moments" >&2

old_seen=0 new_seen=0
for k in $(seq 1 "$moments"); do
  signal=${signals[$((k % ${#signals[@]}))]}
  rm -rf "$WINEPREFIX" "$work/x.pak" "$work/x.pak.Stowix"
  cp "$work/old.pak" "$work/x.pak"
  delay=$(echo "scale=3; $duration * $k / ($moments + 1)" | bc)
  run_and_signal "$signal" "$delay" "$cli" replace "$work/x.pak" "#2=$work/replacement.bin"

  if cmp -s "$work/x.pak" "$work/old.pak"; then
    old_seen=$((old_seen + 1)); state=old
  elif cmp -s "$work/x.pak" "$work/new.pak"; then
    new_seen=$((new_seen + 1)); state=new
  else
    echo "save, $signal at ${delay}s: the archive is neither the old nor the new one" >&2
    failures=$((failures + 1)); state=broken
  fi
  backup_count=0
  if [[ -d "$backups" ]]; then
    for backup in "$backups"/*; do
      [[ -e "$backup" ]] || continue
      backup_count=$((backup_count + 1))
      if ! cmp -s "$backup" "$work/old.pak"; then
        echo "save, $signal at ${delay}s: backup $(basename "$backup") is not the whole old archive" >&2
        failures=$((failures + 1))
      fi
    done
  fi
  if [[ $signal != KILL ]]; then
    if [[ -e "$work/x.pak.Stowix" ]]; then
      echo "save, $signal at ${delay}s: the temporary archive was left behind" >&2
      failures=$((failures + 1))
    fi
    if [[ $state == old && $backup_count -ne 0 ]]; then
      echo "save, $signal at ${delay}s: a backup was left although the archive was not replaced" >&2
      failures=$((failures + 1))
    fi
  fi
  echo "save, $signal at ${delay}s: $state (status $ended_by)" >&2
done

# A save after a killed one still works (a leftover temporary file is no obstacle).
"$cli" replace "$work/x.pak" "#2=$work/replacement.bin" >/dev/null || { echo "save after kills failed" >&2; failures=$((failures + 1)); }

# Restores of backup 1 (the old archive) over the new archive: the name holds
# one of the two whole, backup 1 stays whole, and the archive as it was is
# kept as backup 2 once the name holds the old one.
restore_setup() {
  rm -rf "$WINEPREFIX" "$work/x.pak" "$work/x.pak.Stowix"
  mkdir -p "$backups"
  cp "$work/new.pak" "$work/x.pak"
  cp "$work/old.pak" "$backups/x.pak.1"
}
for run in 1 2; do
  restore_setup
  duration=$(timed "$cli" restore "$work/x.pak" 1)
done
echo "one restore takes ${duration}s; ending it at $moments moments" >&2
restored_seen=0
for k in $(seq 1 "$moments"); do
  signal=${signals[$((k % ${#signals[@]}))]}
  restore_setup
  delay=$(echo "scale=3; $duration * $k / ($moments + 1)" | bc)
  run_and_signal "$signal" "$delay" "$cli" restore "$work/x.pak" 1
  if cmp -s "$work/x.pak" "$work/old.pak"; then
    state=restored; restored_seen=$((restored_seen + 1))
  elif cmp -s "$work/x.pak" "$work/new.pak"; then
    state=unchanged
  else
    echo "restore, $signal at ${delay}s: the archive is neither the backup nor itself" >&2
    failures=$((failures + 1)); state=broken
  fi
  cmp -s "$backups/x.pak.1" "$work/old.pak" || { echo "restore, $signal at ${delay}s: backup 1 is not whole" >&2; failures=$((failures + 1)); }
  if [[ -e "$backups/x.pak.2" ]] && ! cmp -s "$backups/x.pak.2" "$work/new.pak"; then
    echo "restore, $signal at ${delay}s: backup 2 is not the whole archive as it was" >&2
    failures=$((failures + 1))
  fi
  if [[ $state == restored && ! -e "$backups/x.pak.2" ]]; then
    echo "restore, $signal at ${delay}s: the archive as it was is lost" >&2
    failures=$((failures + 1))
  fi
  if [[ $signal != KILL && -e "$work/x.pak.Stowix" ]]; then
    echo "restore, $signal at ${delay}s: the temporary copy was left behind" >&2
    failures=$((failures + 1))
  fi
  if [[ $signal != KILL && $state == unchanged && -e "$backups/x.pak.2" ]]; then
    echo "restore, $signal at ${delay}s: a backup was left although the archive was not replaced" >&2
    failures=$((failures + 1))
  fi
  echo "restore, $signal at ${delay}s: $state (status $ended_by)" >&2
done

# Extractions: every file found afterwards is whole, and no partial file stays.
rm -rf "$work/whole"
for run in 1 2; do
  rm -rf "$work/whole"
  duration=$(timed "$cli" extract "$work/old.pak" -C "$work/whole")
done
echo "one extraction takes ${duration}s; ending it at $moments moments" >&2
for k in $(seq 1 "$moments"); do
  signal=${signals[$((k % ${#signals[@]}))]}
  rm -rf "$work/out"
  delay=$(echo "scale=3; $duration * $k / ($moments + 1)" | bc)
  run_and_signal "$signal" "$delay" "$cli" extract "$work/old.pak" -C "$work/out"
  written=0
  while IFS= read -r -d '' file; do
    relative=${file#"$work/out/"}
    if [[ $(basename "$file") == .stowix-*.part ]]; then
      if [[ $signal != KILL ]]; then
        echo "extraction, $signal at ${delay}s: partial file $relative left behind" >&2
        failures=$((failures + 1))
      fi
    elif ! cmp -s "$file" "$work/whole/$relative"; then
      echo "extraction, $signal at ${delay}s: $relative is not whole" >&2
      failures=$((failures + 1))
    else
      written=$((written + 1))
    fi
  done < <(find "$work/out" -type f -print0 2>/dev/null)
  echo "extraction, $signal at ${delay}s: $written whole files (status $ended_by)" >&2
done

echo "save ends: $moments, old archive found $old_seen times, new archive $new_seen times; restore ends: $moments, restored $restored_seen times; extraction ends: $moments; failures $failures"
[[ $failures -eq 0 ]]
