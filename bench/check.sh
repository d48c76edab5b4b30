#!/usr/bin/env bash
# The layout check that runs before every save, on a 1,000,000-entry archive:
# `stowix-cli check` against `stowix-cli list` of the same archive,
# alternating; prints the times and their ratio.
#   bench/check.sh [ENTRIES] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
entries=${1:-1000000}
rounds=${2:-5}

cli=$(bench/build_cli.sh)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source bench/common.sh

echo "building inputs: $entries entries" >&2
python3 bench/make_list_inputs.py "$entries" "$work/big.pak" /dev/null --no-zip --short-names

checks=() lists=()
for _ in $(seq "$rounds"); do
  read -r s _ < <(measure "$cli" check "$work/big.pak"); checks+=("$s")
  read -r s _ < <(measure "$cli" list "$work/big.pak"); lists+=("$s")
done
"$cli" check "$work/big.pak" >/dev/null || { echo "the archive did not pass the check" >&2; exit 1; }

m_check=$(median "${checks[@]}")
m_list=$(median "${lists[@]}")
echo "stowix-cli check: ${checks[*]} s (median $m_check s)"
echo "stowix-cli list:  ${lists[*]} s (median $m_list s)"
print_ratio "$m_check" "$m_list" 2
