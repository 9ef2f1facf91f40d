#!/usr/bin/env bash
# bench/fuzz.sh [BUILD_DIR]: runs every libFuzzer target long, against the goal of 10 million runs
# per target without a finding.
#
# Builds the clang tree with the fuzzers (default build/fuzz, the one ./test builds), then runs
# each target in turn until it has made RUNS runs (default 10000000) or SECONDS seconds have passed
# (default 0: no limit), on the corpus the short runs of ./test collected plus its seeds. Prints
# each target's runs, time and outcome; exits 1 when any target found something (its crash file
# is left in BUILD_DIR/tests/fuzz).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/fuzz}
runs=${RUNS:-10000000}
seconds=${SECONDS_PER_TARGET:-0}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORL_FUZZ=ON -DVORL_TESTS=OFF >/dev/null
cmake --build "$build" >/dev/null

cd "$build/tests/fuzz"
failed=0
printf '%-24s %12s %10s  %s\n' target runs seconds outcome
for seeds in *.seeds; do
  target=${seeds%.seeds}
  log=$target.long.log
  start=$(date +%s)
  if "./$target" -runs="$runs" -max_total_time="$seconds" -print_final_stats=1 \
      "$target.corpus" "$target.seeds" >"$log" 2>&1; then
    outcome="no finding"
  else
    outcome="FOUND SOMETHING (see $build/tests/fuzz/$log)"
    failed=1
  fi
  done_runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  printf '%-24s %12s %10s  %s\n' "$target" "${done_runs:-?}" "$(( $(date +%s) - start ))" "$outcome"
done
exit $failed
