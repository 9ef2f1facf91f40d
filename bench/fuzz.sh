#!/usr/bin/env bash
# bench/fuzz.sh [TARGET...]: the fuzz campaign, every libFuzzer target (or those named) to RUNS
# runs without a finding, in as many sittings as it takes.
#
# Builds the clang tree with the fuzzers (BUILD, default build/fuzz, the one ./test builds), then
# runs JOBS targets at a time (default 2), each in pieces of at most PIECE_SECONDS (default 600)
# at the priority NICE (default 19, so that other work goes first), until it has made RUNS runs
# (default 10000000) or found something. Everything a target keeps lives outside the build, in
# CORPORA/<target>/ (default fuzz-corpora/ in the tree, which git ignores): corpus/ (the inputs
# it has found, which the next run starts from, besides the seeds and the short runs' corpus of the
# build), findings/ (what libFuzzer writes for a crash, a leak or a hang), last.log (the last
# piece's output) and tally (the runs and seconds of every piece).
#
# KEEP=1 then keeps what the campaign found in the tree, in KEPT/<target>/ (default
# tests/fuzz/corpus/), which every short run in ./test reads first: the inputs of the target's corpus that reach something
# neither the seeds nor what the tree kept before reach, one for each new set of features
# (libFuzzer's merge). Commit that folder.
#
# A tally counts for one build of its target: the runs made by a build whose code differs (debug
# information aside) say nothing about this one, and the count starts again. A piece stopped by
# an interrupt (Ctrl+C, or TERM to this script) counts the runs it made; so the campaign can stop
# at any time and go on later, in this session or another. RUNS=0 makes no runs and only prints.
#
# Prints, for each target, the runs this build has made, their rate and the outcome; exits 1 when
# any target found something, 2 when one did not reach RUNS for another reason, 3 when a corpus
# could not be kept.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/fuzz}
corpora=${CORPORA:-$root/fuzz-corpora}
goal=${RUNS:-10000000}
jobs=${JOBS:-2}
piece=${PIECE_SECONDS:-600}
priority=${NICE:-19}
keep=${KEEP:-}
kept_root=${KEPT:-$root/tests/fuzz/corpus}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORL_FUZZ=ON -DVORL_TESTS=OFF >/dev/null
nice -n "$priority" cmake --build "$build" >/dev/null
fuzz_dir=$build/tests/fuzz

declare -A max_len=()
all=()
while read -r name length; do
  max_len[$name]=$length
  all+=("$name")
done <"$fuzz_dir/fuzzers.list"
targets=("${@:-${all[@]}}")
for target in "${targets[@]}"; do
  [ -n "${max_len[$target]:-}" ] || { echo "no fuzz target $target (there are: ${all[*]})" >&2; exit 2; }
done

# The build's identity for the tallies: the target without its debug information, which moves
# with every line that moves in the sources.
build_id() {
  local stripped
  stripped=$(mktemp)
  objcopy --strip-debug --remove-section=.note.gnu.build-id "$fuzz_dir/$1" "$stripped"
  sha256sum <"$stripped" | cut -c1-16
  rm -f "$stripped"
}

# tally_sum TARGET ID: the runs and seconds of that build, and the name of its first finding (-).
tally_sum() {
  awk -v id="$2" '$1 == id { runs += $2; seconds += $3; if ($4 != "ok" && $4 != "stopped" && found == "") found = $4 }
    END { print runs + 0, seconds + 0, (found == "" ? "-" : found) }' "$corpora/$1/tally" 2>/dev/null || echo 0 0 -
}

# One piece of a target: at most its remaining runs and PIECE_SECONDS, its tally line appended.
# Returns 0 when it ran its course, 1 when it found something, 2 when it was stopped. Told to stop
# (TERM), this shell interrupts the fuzzer, which then still reports its runs.
run_piece() {
  local target=$1 id=$2 remaining=$3 dir=$corpora/$1
  local extra=() start status=0 runs finding outcome
  for corpus in "$fuzz_dir/$target.seeds" "$fuzz_dir/$target.corpus" "$kept_root/$target"; do
    [ -d "$corpus" ] && extra+=("$corpus")
  done
  start=$(date +%s)
  nice -n "$priority" "$fuzz_dir/$target" -runs="$remaining" -max_total_time="$piece" -max_len="${max_len[$target]}" \
    -print_final_stats=1 -artifact_prefix="$dir/findings/" "$dir/corpus" "${extra[@]}" >"$dir/last.log" 2>&1 &
  fuzzer=$!
  wait "$fuzzer" || status=$?
  # A wait cut short by a signal returns while the fuzzer still writes its statistics.
  while kill -0 "$fuzzer" 2>/dev/null; do wait "$fuzzer" || status=$?; done
  fuzzer=''
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/last.log" | tail -n1)
  finding=$(sed -n 's/^artifact_prefix=.*; Test unit written to .*\/\([^/]*\)$/\1/p' "$dir/last.log" | tail -n1)
  if [ -n "$finding" ]; then outcome=$finding
  elif [ "$status" = 0 ] && [ -n "$runs" ]; then outcome=ok
  else outcome=stopped
  fi
  echo "$id ${runs:-0} $(( $(date +%s) - start )) $outcome" >>"$dir/tally"
  case $outcome in
    ok) return 0 ;;
    stopped) return 2 ;;
    *) return 1 ;;
  esac
}

# All pieces of one target, while no other run of this script has it.
run_target() {
  local target=$1 dir=$corpora/$1 id runs seconds found
  mkdir -p "$dir/corpus" "$dir/findings"
  exec 9>"$dir/lock"
  flock -n 9 || { echo "$target: another run of bench/fuzz.sh has it" >&2; return 0; }
  id=$(build_id "$target")
  fuzzer=''
  trap '[ -n "$fuzzer" ] && kill -INT "$fuzzer" 2>/dev/null' INT TERM
  for (( ; ; )); do
    read -r runs seconds found < <(tally_sum "$target" "$id")
    [ "$found" = - ] && [ "$runs" -lt "$goal" ] || return 0
    run_piece "$target" "$id" $((goal - runs)) || return 0
    read -r runs seconds found < <(tally_sum "$target" "$id")
    printf '%s: %d of %d runs\n' "$target" "$runs" "$goal"
  done
}

# The tree's corpus of the target, with those of the campaign's inputs added that reach something
# neither it nor the seeds do. What the tree kept stays as it is, so that a keep changes no more
# than the campaign found.
keep_corpus() {
  local target=$1 kept=$kept_root/$1 seeds=$fuzz_dir/$1.seeds merged seed
  mkdir -p "$corpora/$target/corpus"
  merged=$(mktemp -d)
  # The merge adds to its first folder only what that folder does not reach already; the seeds
  # leave it afterwards. Every step is checked, because set -e stops nothing in a function called
  # left of an "||", and a failure must leave the tree's corpus as it was.
  if ! { cp -r "$seeds/." "$merged/" && { [ ! -d "$kept" ] || cp -r "$kept/." "$merged/"; } &&
      "$fuzz_dir/$target" -merge=1 -max_len="${max_len[$target]}" "$merged" "$corpora/$target/corpus" \
        >"$corpora/$target/merge.log" 2>&1; }; then
    rm -rf "$merged"
    echo "$target: the merge failed, the tree's corpus is unchanged (see $corpora/$target/merge.log)" >&2
    return 1
  fi
  for seed in "$seeds"/*; do
    [ -e "$seed" ] && rm -f "$merged/$(basename "$seed")"
  done
  rm -rf "$kept" && mkdir -p "$(dirname "$kept")" && mv "$merged" "$kept" && chmod 755 "$kept" || return 1
  echo "$target: kept $(find "$kept" -type f | wc -l) inputs in $kept"
}

mkdir -p "$corpora"
workers=()
stop_workers() {
  trap '' INT TERM
  for worker in "${workers[@]}"; do kill -TERM "$worker" 2>/dev/null || true; done
  wait || true
  interrupted=1
}
interrupted=''
trap stop_workers INT TERM
if [ "$goal" -gt 0 ]; then
  for target in "${targets[@]}"; do
    [ -n "$interrupted" ] && break
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    [ -n "$interrupted" ] && break
    run_target "$target" &
    workers+=($!)
  done
  wait || true
fi
trap - INT TERM

failed=0
printf '%-24s %12s %10s  %s\n' target runs 'runs/s' outcome
for target in "${targets[@]}"; do
  id=$(build_id "$target")
  read -r runs seconds found < <(tally_sum "$target" "$id")
  if [ "$found" != - ]; then
    outcome="FOUND SOMETHING: $corpora/$target/findings/$found"
    failed=1
  elif [ "$runs" -ge "$goal" ]; then
    outcome="no finding"
  else
    outcome="no finding yet, $((goal - runs)) runs to go"
    [ "$failed" = 1 ] || failed=2
  fi
  printf '%-24s %12d %10d  %s\n' "$target" "$runs" $((seconds > 0 ? runs / seconds : 0)) "$outcome"
done

if [ -n "$keep" ]; then
  for target in "${targets[@]}"; do
    keep_corpus "$target" || failed=3
  done
fi
exit $failed
