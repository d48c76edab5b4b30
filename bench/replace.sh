#!/usr/bin/env bash
# Replacing one small entry of a 1,000,000-entry archive: `stowix-cli replace`
# against `stowix-cli list` of the archive plus a durable copy of it (`cp`,
# then `sync` of the copy), alternating. The replace reads the directory as
# list does and writes and syncs the whole archive as the copy does; what it
# takes beyond both is its own cost. Prints the times, that extra time, its
# ratio to the limit of 0.5 s, and the peak memory of stowix-cli (limit 80 MB).
#   bench/replace.sh [ENTRIES] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
entries=${1:-1000000}
rounds=${2:-5}

cli=$(bench/build_cli.sh)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source bench/common.sh
# Backups go under the Wine prefix's C: drive, on the archive's file system,
# so that a backup is a link as in a game directory.
export WINEPREFIX="$work/prefix"
backups="$WINEPREFIX/drive_c/temp/packs/Stowix Backups"

echo "building inputs: $entries entries" >&2
python3 bench/make_list_inputs.py "$entries" "$work/big.pak" /dev/null --no-zip --short-names
printf 'first replacement of a small entry\n' >"$work/one.txt"
printf 'second replacement of a small entry\n' >"$work/two.txt"

ours=() lists=() copies=() peak=0
for round in $(seq "$rounds"); do
  replacement=$([ $((round % 2)) -eq 1 ] && echo one.txt || echo two.txt)
  sync
  read -r s m < <(measure "$cli" replace "$work/big.pak" "data/dir007/file0000007.txt=$work/$replacement"); ours+=("$s"); (( m > peak )) && peak=$m
  rm -f "$backups"/*
  read -r s _ < <(measure "$cli" list "$work/big.pak"); lists+=("$s")
  sync
  read -r s _ < <(measure sh -c 'cp "$1" "$2" && sync "$2"' copy "$work/big.pak" "$work/copy.pak"); copies+=("$s")
  rm -f "$work/copy.pak"
done

m_ours=$(median "${ours[@]}")
m_list=$(median "${lists[@]}")
m_copy=$(median "${copies[@]}")
extra=$(awk -v a="$m_ours" -v l="$m_list" -v c="$m_copy" 'BEGIN { printf "%.3f", a - l - c }')
echo "archive: $(stat -c %s "$work/big.pak") bytes, $entries entries"
echo "stowix-cli replace: ${ours[*]} s (median $m_ours s), peak ${peak} KiB (limit 81920 KiB)"
echo "stowix-cli list:    ${lists[*]} s (median $m_list s)"
echo "cp + sync:          ${copies[*]} s (median $m_copy s)"
echo "replace - list - copy: $extra s (limit 0.5 s)"
print_ratio "$extra" 0.5 1
print_ratio "$peak" 81920 1
