#!/usr/bin/env bash
# A save on a file system that shares blocks between files: XFS with reflink,
# made in an image file and mounted through a loop device. A 1 GiB archive
# of 40 entries of 25 MiB; `stowix-cli replace` of its middle entry against
# a durable copy of the archive that shares nothing (`cp --reflink=never`,
# then `sync` of the copy), alternating, and how much the file system grew
# by the save. Two replacements: one of the same length (targets: at most
# 0.1 of the copy's time, at most 64 MiB of growth), and one 1000 bytes
# longer (shared up to that entry, copied after it). The same saves on the
# file system of $TMPDIR (or /tmp), which shares nothing on ext4, show what
# sharing costs where it cannot happen (bench/save.sh's target, at most 1.2
# of the copy). Every saved archive must equal, byte for byte, the one saved
# on the other file system. Last, tests/kill_during_save.sh runs on the image.
#   bench/reflink.sh [ROUNDS] [KILL_MOMENTS]    (KILL_MOMENTS 0: no kill test)
# Needs mkfs.xfs (xfsprogs), the right to mount (root), and about 4 GiB of
# free space under $TMPDIR. Where no image can be mounted it says so and ends.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}
kill_moments=${2:-24}
entries=40
entry_mib=25
middle=20

cli=$(bench/build_cli.sh)
work=$(mktemp -d)
image=$work/xfs.img
mnt=$work/xfs
cleanup() {
  mountpoint -q "$mnt" && umount "$mnt"
  rm -rf "$work"
}
trap cleanup EXIT
source bench/common.sh

skip() {
  echo "skipped: $1" >&2
  exit 0
}
command -v mkfs.xfs >/dev/null || skip "no mkfs.xfs (scripts/setup.sh test installs xfsprogs)"
mkdir -p "$mnt" "$work/plain"
truncate -s 5G "$image"
mkfs.xfs -q -m reflink=1 "$image" 2>"$work/mkfs.err" || skip "mkfs.xfs -m reflink=1 failed: $(cat "$work/mkfs.err")"
mount -o loop "$image" "$mnt" 2>"$work/mount.err" || skip "the XFS image cannot be mounted through a loop device: $(cat "$work/mount.err")"

echo "building a $entries x $entry_mib MiB archive" >&2
python3 bench/make_equal_entries.py "$work/plain/orig.pak" "$entries" "$entry_mib"
head -c $((entry_mib << 20)) /dev/urandom >"$work/plain/same.bin"
head -c $(((entry_mib << 20) + 1000)) /dev/urandom >"$work/plain/longer.bin"
cp --reflink=never "$work/plain/orig.pak" "$work/plain/same.bin" "$work/plain/longer.bin" "$mnt/"
sync

used() { df -B1 --output=used "$1" | tail -1; }
mib() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }

# Rounds of one save in directory $1 (file system kind $2: xfs or plain) with
# replacement $3, each from the original archive, alternating with the copy.
# Sets ours, theirs and grown (growth of the file system by each save, bytes).
run_case() {
  local dir=$1 kind=$2 replacement=$3 s before after
  # Backups go under the Wine prefix's C: drive, on the archive's file system.
  export WINEPREFIX="$dir/prefix"
  ours=() theirs=() grown=()
  for round in $(seq "$rounds"); do
    rm -rf "$WINEPREFIX" "$dir/x.pak"
    if [[ $kind == xfs ]]; then cp --reflink=always "$dir/orig.pak" "$dir/x.pak"; else cp "$dir/orig.pak" "$dir/x.pak"; fi
    sync
    before=$(used "$dir")
    read -r s _ < <(measure "$cli" replace "$dir/x.pak" "#$middle=$dir/$replacement"); ours+=("$s")
    sync
    after=$(used "$dir")
    grown+=($((after - before)))
    rm -rf "$WINEPREFIX"  # the backup keeps the old archive's blocks alive
    sync
    read -r s _ < <(measure sh -c 'cp --reflink=never "$1" "$2" && sync "$2"' copy "$dir/orig.pak" "$dir/copy.pak"); theirs+=("$s")
    rm -f "$dir/copy.pak"
  done
}

# Prints the figures of the last run_case; the ratio against `target` where one is given.
report() {
  local label=$1 target=$2 m_ours m_theirs growth_list=() g
  m_ours=$(median "${ours[@]}")
  m_theirs=$(median "${theirs[@]}")
  for g in "${grown[@]}"; do growth_list+=("$(mib "$g")"); done
  echo "$label"
  echo "  stowix-cli replace:      ${ours[*]} s (median $m_ours s); file system grew by ${growth_list[*]} MiB"
  echo "  cp --reflink=never+sync: ${theirs[*]} s (median $m_theirs s)"
  if [[ -n $target ]]; then
    echo -n "  "; print_ratio "$m_ours" "$m_theirs" "$target"
  else
    awk -v a="$m_ours" -v b="$m_theirs" 'BEGIN { printf "  ratio: %.3f\n", a / b }'
  fi
}

failures=0
echo "archive: $(stat -c %s "$work/plain/orig.pak") bytes, $entries entries of $entry_mib MiB; entry #$middle replaced"
for replacement in same.bin longer.bin; do
  what=$([[ $replacement == same.bin ]] && echo "the same length" || echo "1000 bytes more")
  run_case "$mnt" xfs "$replacement"
  if [[ $replacement == same.bin ]]; then
    report "XFS with reflink, a replacement of $what:" 0.1
    echo "  growth: median $(mib "$(median "${grown[@]}")") MiB (target at most 64 MiB)"
  else
    report "XFS with reflink, a replacement of $what (shared up to it, copied after it):" ""
    echo "  growth: median $(mib "$(median "${grown[@]}")") MiB"
  fi
  run_case "$work/plain" plain "$replacement"
  report "$(df --output=fstype "$work/plain" | tail -1), a replacement of $what:" 1.2
  if cmp -s "$mnt/x.pak" "$work/plain/x.pak"; then
    echo "  the archives saved on both file systems are equal"
  else
    echo "  the archives saved on both file systems differ" >&2
    failures=$((failures + 1))
  fi
done
rm -f "$work/plain/x.pak"

if [[ $kill_moments -gt 0 ]]; then
  echo "kill test on the XFS image ($kill_moments moments):"
  TMPDIR=$mnt tests/kill_during_save.sh "$cli" 300 "$kill_moments" 2>"$work/kill.log" || failures=$((failures + 1))
  # Every line but the routine ones: how long each command took, and any failure.
  grep -vE ": (old|new|restored|unchanged) \(status [0-9]+\)$|: [0-9]+ whole files \(status [0-9]+\)$" "$work/kill.log" || true
fi
[[ $failures -eq 0 ]]
