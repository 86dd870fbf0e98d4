#!/usr/bin/env bash
# Runs one libFuzzer target for a bounded time, from its committed seeds.
set -euo pipefail
usage() {
  cat <<'TEXT'
usage: tools/run-fuzzer.sh FUZZER SEEDS SECONDS [CORPUS]
  FUZZER   a fuzz target built by the fuzz build (build/fuzz/tests/fuzz/fuzz_*)
  SEEDS    its committed seed corpus (tests/fuzz/corpus/NAME), only read
  SECONDS  how long to fuzz
  CORPUS   where the inputs it finds are kept between runs (default: a
           temporary folder that goes afterwards)
libFuzzer prints its progress (runs, coverage, speed) as it goes. When it finds
a fault, the input that shows it is kept in a temporary folder named at the
end; replay it with: FUZZER INPUT
TEXT
}
[[ "${1:-}" == "--help" || $# -lt 3 ]] && { usage; [[ "${1:-}" == "--help" ]]; exit $?; }
fuzzer=$1 seeds=$2 seconds=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/quellix-fuzz-run-XXXXXX")
corpus=${4:-$work/corpus}
mkdir -p "$corpus"
echo "== $(basename "$fuzzer"): fuzzing for ${seconds} s from $(ls "$seeds" | wc -l) seeds" >&2
# The fuzzer's own temporary files (its Windows directory) go to memory where
# there is some, and go afterwards also when it stops on a fault.
scratch=$(mktemp -d /dev/shm/quellix-fuzz-tmp-XXXXXX 2>/dev/null || mktemp -d "$work/tmp-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
status=0
TMPDIR=$scratch "$fuzzer" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=8192 \
  -print_final_stats=1 -artifact_prefix="$work/" "$corpus" "$seeds" || status=$?
if [[ $status -ne 0 ]]; then
  echo "== $(basename "$fuzzer") found a fault; the input is kept in $work" >&2
  exit "$status"
fi
rm -rf "$work"
