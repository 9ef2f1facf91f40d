#!/usr/bin/env bash
# bench/ftp_put.sh [BUILD_DIR]: how `vorlnet put` compares with `curl -T` uploading one large
# file to vsftpd on loopback in active mode (`curl -P -`).
#
# Builds vorlnet in Release (default build/bench), makes a file of SIZE_MIB MiB (default 256) of
# random bytes, then runs the two tools alternately RUNS times each (default 5), each first in
# every other round, under /usr/bin/time -v after one untimed upload that puts the file in the
# page cache, and each after the file system has written out what came before. Each upload
# replaces the last and is compared with the file. Prints each run, the median wall-clock times,
# their ratio (vorlnet / curl) and each tool's peak RSS, against the goals: ratio <= 1.00,
# vorlnet's peak RSS under 16 MiB (the file is streamed, never held).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
runs=${RUNS:-5}
size_mib=${SIZE_MIB:-256}

. "$root/bench/lib.sh"
require_programs /usr/sbin/vsftpd /usr/bin/curl /usr/bin/time

bench_build "$build" vorlnet
vorlnet=$build/vorlnet

make_work
head -c $((size_mib * 1024 * 1024)) /dev/urandom > "$work/big.bin"

# vsftpd takes anonymous uploads into the folders below its root.
start_peers vsftpd
port=${ports[0]}
uploads=$work/peers/vsftpd/root/up
mkdir -p "$uploads"
"$vorlnet" put "$work/big.bin" "ftp://anonymous:bench@127.0.0.1:$port/up" >/dev/null

# Seconds and peak kilobytes of one timed run; the upload must arrive whole. The last upload is
# removed and written out first, untimed: otherwise each run pays for the one before, by the
# other tool.
timed() {
  rm -f "$uploads/big.bin"
  sync -f "$work"
  /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null 2>&1
  cmp -s "$uploads/big.bin" "$work/big.bin" || { echo "wrong upload from: $*" >&2; exit 1; }
  time_figures "$work/time.txt" | cut -d' ' -f1,2
}

: > "$work/vorlnet.txt"
: > "$work/curl.txt"
echo "run  tool     seconds  peak RSS (KiB)"
run_vorlnet() {
  read -r s kb < <(timed "$vorlnet" put "$work/big.bin" "ftp://anonymous:bench@127.0.0.1:$port/up")
  echo "$s $kb" >> "$work/vorlnet.txt"
  printf '%-4s %-8s %7s  %s\n' "$run" vorlnet "$s" "$kb"
}
run_curl() {
  read -r s kb < <(timed curl -s -P - -T "$work/big.bin" "ftp://anonymous:bench@127.0.0.1:$port/up/")
  echo "$s $kb" >> "$work/curl.txt"
  printf '%-4s %-8s %7s  %s\n' "$run" curl "$s" "$kb"
}
# Each tool goes first in every other round.
for run in $(seq "$runs"); do
  if [ $((run % 2)) = 1 ]; then run_vorlnet; run_curl; else run_curl; run_vorlnet; fi
done

vorlnet_median=$(cut -d' ' -f1 "$work/vorlnet.txt" | median)
curl_median=$(cut -d' ' -f1 "$work/curl.txt" | median)
vorlnet_rss=$(cut -d' ' -f2 "$work/vorlnet.txt" | sort -n | tail -1)
curl_rss=$(cut -d' ' -f2 "$work/curl.txt" | sort -n | tail -1)
awk -v v="$vorlnet_median" -v c="$curl_median" -v vr="$vorlnet_rss" -v cr="$curl_rss" \
    -v mib="$size_mib" -v runs="$runs" 'BEGIN {
  ratio = v / c
  printf "\n%d MiB, %d runs each\n", mib, runs
  printf "median seconds: vorlnet %.3f, curl %.3f, ratio %.3f (goal <= 1.00: %s)\n", v, c, ratio, ratio <= 1.00 ? "met" : "missed"
  printf "peak RSS: vorlnet %.1f MiB, curl %.1f MiB (goal for vorlnet < 16 MiB: %s)\n", vr / 1024, cr / 1024, vr < 16 * 1024 ? "met" : "missed"
}'
