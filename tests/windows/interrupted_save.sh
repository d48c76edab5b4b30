#!/usr/bin/env bash
# Interrupts `stowix-cli.exe replace` under 64-bit Wine by SIGINT, which Wine
# hands to the program as a console Ctrl+C, at moments spread over its run.
# After every run the archive's name holds the whole old archive, or the
# whole new one with the old one as its backup; after an interrupt (exit
# status 58, the low byte of STATUS_CONTROL_C_EXIT) nothing else is left
# behind: no temporary archive, no backup of an archive that was not replaced.
#   tests/windows/interrupted_save.sh STOWIX_CLI_EXE WINEPREFIX [ARCHIVE_MB] [MOMENTS]
set -euo pipefail
set -m  # background runs get SIGINT like a foreground program would
exe=$1
export WINEPREFIX=$2 WINEDEBUG=-all
size_mb=${3:-200}
moments=${4:-8}
wine64=/usr/lib/wine/wine64
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"

python3 "$here/../../bench/make_big_archive.py" old.pak "$size_mb"
head -c 100000 /dev/urandom > new.bin
save() { "$wine64" "$exe" replace --game-dir game x.pak '#2=new.bin' >out.txt 2>&1; }

# The moments are spread over a save in a running Wine: a first program
# started in a new prefix waits for the prefix to be made, and one started
# after Wine's server has gone waits for a new server. The server stays
# until the end of the test (which runs alone).
"$wine64" "$exe" --version >/dev/null 2>&1 || true
wineserver -w
wineserver -p
cp old.pak x.pak
start=$(date +%s.%N)
save
duration=$(echo "$(date +%s.%N) - $start" | bc)
mv x.pak new.pak

failures=0 interrupted=0
for k in $(seq "$moments"); do
  rm -rf game out.txt && cp old.pak x.pak
  delay=$(echo "scale=3; $duration * $k / ($moments + 1)" | bc)
  save & pid=$!
  sleep "$delay"
  kill -INT -- "-$pid" 2>/dev/null || true  # the job's process group, as Ctrl+C on a terminal
  status=0
  wait "$pid" || status=$?
  backups=$( (find game -type f 2>/dev/null || true) | wc -l)
  left=$(find . -maxdepth 1 -name 'x.pak.*' | wc -l)
  # Wine ends a program interrupted while Wine starts it with status 0 or by
  # SIGINT (130), before the program has done or printed anything.
  if [[ $status -eq 0 && ! -s out.txt ]]; then status=130; fi
  case $status in
    0) { cmp -s x.pak new.pak && [[ $backups -eq 1 && $left -eq 0 ]] && cmp -s game/packs/*/x.pak.1 old.pak; } ||
         { echo "saved after ${delay}s, but $backups backups, $left temporary files, archive new: $(cmp -s x.pak new.pak && echo yes || echo no)" >&2
           failures=$((failures + 1)); } ;;
    58 | 130) interrupted=$((interrupted + 1))
        # Before the exchange: the old archive and nothing else; after it: the new one and its backup.
        { cmp -s x.pak old.pak && [[ $backups -eq 0 && $left -eq 0 ]]; } ||
          { cmp -s x.pak new.pak && [[ $backups -eq 1 && $left -eq 0 ]] && cmp -s game/packs/*/x.pak.1 old.pak; } ||
          { echo "interrupted after ${delay}s: $backups backups, $left temporary files left" >&2; failures=$((failures + 1)); } ;;
    *) echo "after ${delay}s: status $status" >&2; failures=$((failures + 1)) ;;
  esac
done
echo "$moments runs of ${duration}s, $interrupted interrupted, $failures failures"
(( interrupted > 0 && failures == 0 ))
