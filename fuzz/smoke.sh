#!/usr/bin/env bash
# Short fuzzing run of every fuzz target in a folder (default build-fuzz/bin),
# each seeded from the real sample files of ../shared/corpus/ when that folder
# exists, and from its own fixtures in tests/data/<name without fuzz_>/ when
# that folder exists. Fails as soon as a target finds a crash, a leak, a
# time-out or an out-of-memory case; the input that did it is kept in the
# artifacts folder.
#
# FUZZ_BUDGET: total seconds for all targets (default 150).
# CORPUS_DIR: the seed folder (default ../shared/corpus beside the repository).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$root/build-fuzz/bin}"
budget="${FUZZ_BUDGET:-150}"
corpus="${CORPUS_DIR:-$root/../shared/corpus}"
artifacts="${FUZZ_ARTIFACTS:-$bin/../artifacts}"

shopt -s nullglob
targets=("$bin"/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "smoke: no fuzz targets in $bin" >&2
  exit 0
fi
per=$(( budget / ${#targets[@]} ))
[ "$per" -lt 5 ] && per=5
[ "$per" -gt 60 ] && per=60

seeds=()
if [ -d "$corpus" ]; then
  for d in "$corpus"/*/; do seeds+=("$d"); done
else
  echo "smoke: no corpus at $corpus, fuzzing without seeds" >&2
fi

mkdir -p "$artifacts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  name="$(basename "$t")"
  mkdir -p "$work/$name"
  fixtures=()
  [ -d "$root/tests/data/${name#fuzz_}" ] && fixtures=("$root/tests/data/${name#fuzz_}")
  secs="$per"
  # The target over the whole recognition and reading path gets longer.
  [ "$name" = fuzz_open ] && secs=30
  echo "smoke: $name for ${secs}s" >&2
  # New inputs go to the scratch folder only; the seed folders are read.
  if ! "$t" "$work/$name" "${seeds[@]}" "${fixtures[@]}" -max_total_time="$secs" -rss_limit_mb=2048 -timeout=10 \
        -max_len=262144 -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
        >"$work/$name.log" 2>&1; then
    tail -n 60 "$work/$name.log" >&2
    echo "smoke: $name failed; inputs in $artifacts" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units' "$work/$name.log" >&2 || true
done
echo "smoke: ${#targets[@]} fuzz targets ran clean" >&2
