#!/usr/bin/env bash
# bench/http_get.sh [BUILD_DIR]: how `vorlnet get` compares with `curl -s -o` fetching one large
# file from nginx on loopback into the same folder.
#
# Builds vorlnet in Release (default build/bench), serves a file of SIZE_MIB MiB (default 512)
# of random bytes, then runs the two tools alternately RUNS times each (default 5), each first in
# every other round, under /usr/bin/time -v after one untimed fetch that puts the file in the
# page cache, and each after the file system has written out what came before. Prints each
# run, the median wall-clock times, their ratio (vorlnet / curl), each tool's peak RSS and the
# machine's load, against the goals: ratio <= 1.00, vorlnet's peak RSS <= 64 MiB at any size.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
runs=${RUNS:-5}
size_mib=${SIZE_MIB:-512}
. "$root/bench/lib.sh"
require_programs /usr/sbin/nginx /usr/bin/curl /usr/bin/time

bench_build "$build" vorlnet
# VORLNET names another vorlnet to measure instead, an earlier build say.
vorlnet=${VORLNET:-$build/vorlnet}

make_work

# vorlnet's temporary files go to this prefix: the same file system as the output.
export VORL_PREFIX=$work/prefix
mkdir -p "$work/www"
head -c $((size_mib * 1024 * 1024)) /dev/urandom > "$work/www/big.bin"
start_nginx "$work/www"
url="http://127.0.0.1:$port/big.bin"
curl -s -o /dev/null "$url"

# Seconds and peak kilobytes of one timed run. The last run's file is written out first, untimed:
# otherwise each run pays for the writeback of the one before, by the other tool.
timed() {
  local out=$work/out.bin
  rm -f "$out"
  sync -f "$work"
  /usr/bin/time -v -o "$work/time.txt" "$@" "$out" >/dev/null 2>&1
  cmp -s "$out" "$work/www/big.bin" || { echo "wrong output from: $*" >&2; exit 1; }
  rm -f "$out"
  time_figures "$work/time.txt"
}

: > "$work/vorlnet.txt"
: > "$work/curl.txt"
echo "before: $(load_line)"
echo "run  tool     seconds  peak RSS (KiB)  processor seconds"
run_vorlnet() {
  read -r s kb cpu < <(timed "$vorlnet" get "$url" -o)
  echo "$s $kb $cpu" >> "$work/vorlnet.txt"
  printf '%-4s %-8s %7s  %-14s  %s\n' "$run" vorlnet "$s" "$kb" "$cpu"
}
run_curl() {
  read -r s kb cpu < <(timed curl -s "$url" -o)
  echo "$s $kb $cpu" >> "$work/curl.txt"
  printf '%-4s %-8s %7s  %-14s  %s\n' "$run" curl "$s" "$kb" "$cpu"
}
# Each tool goes first in every other round.
for run in $(seq "$runs"); do
  if [ $((run % 2)) = 1 ]; then run_vorlnet; run_curl; else run_curl; run_vorlnet; fi
done
echo "after: $(load_line)"
echo
echo "$size_mib MiB, $runs runs each"
summary vorlnet curl "$work/vorlnet.txt" "$work/curl.txt"
echo "temporary files left: $(find "$VORL_PREFIX" -type f ! -name lock 2>/dev/null | wc -l)"
