#!/usr/bin/env bash
# Another program changes the archive while `stowix-cli replace` saves it,
# many times over, at moments spread over the save: it rewrites the file in
# place with another archive of the same length whose records lie
# elsewhere, rewrites it and sets its modification time back, or only moves
# its modification time. It opens the file before the save starts, so it
# always writes the file that the save found (after the exchange, that is
# the backup).
# A run that reports success must leave an archive that passes `check` and
# holds the replacement; a run that does not must say that the archive
# changed (or was refused for its changed layout) and leave the archive as
# the other program left it, with no temporary file and no backup.
#   tests/archive_changed_during_save.sh STOWIX_CLI [ROUNDS]
set -euo pipefail
cli=$(realpath "$1")
rounds=${2:-30}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEPREFIX="$work/prefix" LC_ALL=C
backups="$WINEPREFIX/drive_c/temp/packs/Stowix Backups"

# Two archives of one length: four large entries and some small ones; in
# the second, the first two large entries share their bytes differently.
python3 - "$work" <<'EOF'
import os, struct, sys
work = sys.argv[1]
def record_header(name, size):
    units = name.encode("utf-16-le")
    return struct.pack("<i5si", 14 + len(units) + size, b"\x10\x20\x30\x40\x50", size) + bytes([len(name)]) + units
def archive(path, sizes, fill):
    entries = [(f"data/big_{i}.dat", size) for i, size in enumerate(sizes)]
    entries += [(f"misc/small_{i:03d}.txt", 100 + i) for i in range(40)]
    directory = b"".join(record_header(name, size) for name, size in entries)
    data_length = sum(len(record_header(name, size)) + size for name, size in entries)
    with open(path, "wb") as out:
        out.write(b"KAPB" + struct.pack("<ii", 128 + data_length, len(directory)) + bytes(116))
        for name, size in entries:
            out.write(record_header(name, size) + fill * size)
        out.write(directory)
big = 6 << 20
archive(f"{work}/a.orig", [big, big, big, big], b"o")
archive(f"{work}/a.variant", [big + 4099, big - 4099, big, big], b"v")
EOF
[[ $(stat -c %s "$work/a.orig") -eq $(stat -c %s "$work/a.variant") ]]
head -c 5003 /dev/urandom > "$work/replacement.bin"

# The other program: opens the archive, says so, waits, changes it.
cat > "$work/other.py" <<'EOF'
import os, sys, time
path, variant, mode, delay, ready = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4]), sys.argv[5]
fd = os.open(path, os.O_RDWR)
before = os.fstat(fd)
open(ready, "w").close()
time.sleep(delay)
if mode == "touch":
    os.utime(fd, ns=(before.st_atime_ns, before.st_mtime_ns + 5_000_000_000))
else:
    with open(variant, "rb") as source:
        os.pwrite(fd, source.read(), 0)
    if mode == "rewrite-keep-time":
        os.utime(fd, ns=(before.st_atime_ns, before.st_mtime_ns))
os.close(fd)
EOF

# How long one save takes (the second of two runs, with the files cached).
for run in 1 2; do
  cp "$work/a.orig" "$work/a.pak"
  start=$(date +%s.%N)
  "$cli" replace "$work/a.pak" "#5=$work/replacement.bin" >/dev/null
  duration=$(echo "$(date +%s.%N) - $start" | bc)
done
echo "one save takes ${duration}s" >&2

modes=(rewrite rewrite-keep-time touch)
saved=0 detected=0 faults=0
for round in $(seq 1 "$rounds"); do
  mode=${modes[$((round % ${#modes[@]}))]}
  rm -rf "$backups" "$work/a.pak.Stowix" "$work/ready" "$work/out"
  cp "$work/a.orig" "$work/a.pak"
  # Spread over the save and a little beyond it.
  delay=$(echo "scale=4; $duration * 1.2 * $round / $rounds" | bc)
  python3 "$work/other.py" "$work/a.pak" "$work/a.variant" "$mode" "$delay" "$work/ready" & other=$!
  while [[ ! -e "$work/ready" ]]; do sleep 0.01; done
  status=0
  "$cli" replace "$work/a.pak" "#5=$work/replacement.bin" >/dev/null 2>"$work/err" || status=$?
  wait "$other"

  if [[ -e "$work/a.pak.Stowix" ]] || compgen -G "$work/a.pak.*.Stowix" >/dev/null; then
    echo "round $round ($mode): a temporary file was left" >&2; faults=$((faults + 1))
  fi
  if [[ $status -eq 0 ]]; then
    saved=$((saved + 1))
    if ! "$cli" check "$work/a.pak" >/dev/null 2>&1; then
      echo "round $round ($mode, ${delay}s): reported success, but the archive does not pass check" >&2
      faults=$((faults + 1))
    elif ! "$cli" extract "$work/a.pak" "#5" --flat -C "$work/out" >/dev/null 2>&1 ||
         ! cmp -s "$work/out/small_000.txt" "$work/replacement.bin"; then
      echo "round $round ($mode, ${delay}s): reported success, but the replacement is not in the archive" >&2
      faults=$((faults + 1))
    fi
  else
    detected=$((detected + 1))
    left=$work/a.orig
    [[ $mode == touch ]] || left=$work/a.variant
    if ! grep -q -e "changed" -e "cannot be saved" "$work/err"; then
      echo "round $round ($mode, ${delay}s): failed without saying that the archive changed:" >&2
      cat "$work/err" >&2; faults=$((faults + 1))
    fi
    if ! cmp -s "$work/a.pak" "$left"; then
      echo "round $round ($mode, ${delay}s): failed, but the archive is not as the other program left it" >&2
      faults=$((faults + 1))
    fi
    if [[ -d "$backups" ]] && [[ -n $(ls -A "$backups") ]]; then
      echo "round $round ($mode, ${delay}s): failed, but a backup was left" >&2; faults=$((faults + 1))
    fi
  fi
done
echo "rounds: $rounds, saved: $saved, change detected: $detected, faults: $faults"
[[ $faults -eq 0 && $detected -gt 0 ]]
