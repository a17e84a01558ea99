#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each over its seed corpus.
#   scripts/run-fuzz.sh [SECONDS_PER_TARGET]     (default 12)
#   scripts/run-fuzz.sh --runs N                 (N executions per target)
# New inputs go to a scratch folder, never into the committed corpora; a finding is
# written to build/fuzz/findings/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-max_total_time="${1:-12}")
# A unit that takes seconds is a finding too: every reader is bounded by its input.
bounds=(-timeout=10)
if [[ "${1:-}" == "--runs" ]]; then limit=(-runs="${2:?}"); fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
findings=build/fuzz/findings
mkdir -p "$findings"

status=0
for corpus in tests/fuzz/corpus/*/; do
  name=$(basename "$corpus")
  mkdir -p "$scratch/$name"
  printf '%-22s ' "$name"
  if out=$(TMPDIR="$scratch" "build/fuzz/bin/$name" "${limit[@]}" "${bounds[@]}" -print_final_stats=1 \
             -artifact_prefix="$findings/$name-" "$scratch/$name" "$corpus" 2>&1); then
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' <<<"$out" | grep -o '[0-9]*$' || true)
    echo "ok, ${runs:-?} executions"
  else
    echo "FINDING"
    grep -E 'ERROR|SUMMARY|Test unit written' <<<"$out" || true
    status=1
  fi
done
exit $status
