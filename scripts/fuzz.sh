#!/usr/bin/env bash
# Runs every libFuzzer target side by side for a bounded time:
#   bash scripts/fuzz.sh [SECONDS_PER_TARGET=120] [SEED=1]
# Builds the fuzz flavour, generates the seeds (test snippets and corpus
# slices), then runs each target in build/fuzz/tests/fuzz/ with the shared
# dictionary. New inputs go to build/fuzz/work/<target> (emptied first unless
# FUZZ_KEEP_WORK=1), findings to build/fuzz/artifacts/. Prints the executions
# of each target and exits 1 on any finding (crash, leak, timeout, invariant
# failure), naming the input that reproduces it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-120}"
seed="${2:-1}"
bash scripts/build.sh fuzz
bash scripts/fetch-corpus.sh
node scripts/gen-fuzz-seeds.js build/fuzz/seeds

# A hang is an input that takes more than 10 s (sanitizers included); leaks
# are reported by LeakSanitizer at the end of each input.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
mkdir -p build/fuzz/artifacts
pids=()
targets=()
for bin in build/fuzz/tests/fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  name="${bin##*/fuzz_}"
  work="build/fuzz/work/$name"
  [ "${FUZZ_KEEP_WORK:-0}" = 1 ] || rm -rf "$work"
  mkdir -p "$work" "build/fuzz/seeds/$name"
  "$bin" -seed="$seed" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -dict=tests/fuzz/ecma.dict -print_final_stats=1 -artifact_prefix="build/fuzz/artifacts/$name-" \
    "$work" "build/fuzz/seeds/$name" >"build/fuzz/$name.log" 2>&1 &
  pids+=("$!")
  targets+=("$name")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in build/fuzz/tests/fuzz" >&2; exit 1; }

failed=0
for i in "${!targets[@]}"; do
  name="${targets[$i]}"
  status=0
  wait "${pids[$i]}" || status=$?
  log="build/fuzz/$name.log"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  echo "fuzz $name: ${runs:-?} executions, exit $status"
  if [ "$status" != 0 ]; then
    failed=1
    grep -E "^(==[0-9]+==ERROR|assertion failed|SUMMARY|.*runtime error)|Test unit written to" "$log" >&2 || tail -20 "$log" >&2
  fi
done
exit "$failed"
