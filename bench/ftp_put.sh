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

for program in /usr/sbin/vsftpd /usr/bin/curl /usr/bin/time; do
  [ -x "$program" ] || { echo "missing $program (tools/install-deps test installs it)" >&2; exit 1; }
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORL_TESTS=OFF >/dev/null
cmake --build "$build" --target vorlnet >/dev/null
vorlnet=$build/vorlnet

work=$(mktemp -d "${TMPDIR:-/tmp}/vorl-bench-XXXXXX")
vsftpd_pid=
cleanup() {
  if [ -n "$vsftpd_pid" ]; then kill "$vsftpd_pid" 2>/dev/null; wait "$vsftpd_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/root/up" "$work/empty"
chmod 755 "$work/root"
head -c $((size_mib * 1024 * 1024)) /dev/urandom > "$work/big.bin"

# In the foreground, as whoever runs this, only on loopback, anonymous upload into root/up.
start_vsftpd() {
  local port=$1
  cat > "$work/vsftpd.conf" <<EOF
listen=YES
listen_ipv6=NO
listen_address=127.0.0.1
listen_port=$port
background=NO
run_as_launching_user=YES
seccomp_sandbox=NO
anonymous_enable=YES
anon_root=$work/root
write_enable=YES
anon_upload_enable=YES
anon_other_write_enable=YES
anon_world_readable_only=NO
local_enable=NO
port_enable=YES
connect_from_port_20=NO
secure_chroot_dir=$work/empty
xferlog_enable=NO
check_shell=NO
EOF
  /usr/sbin/vsftpd "$work/vsftpd.conf" > "$work/vsftpd.log" 2>&1 &
  vsftpd_pid=$!
  for _ in $(seq 100); do
    curl -s -o /dev/null "ftp://127.0.0.1:$port/" 2>/dev/null && return 0
    kill -0 "$vsftpd_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill "$vsftpd_pid" 2>/dev/null; wait "$vsftpd_pid" 2>/dev/null || true
  vsftpd_pid=
  return 1
}

for _ in $(seq 10); do
  port=$((20000 + RANDOM % 40000))
  start_vsftpd "$port" && break
done
[ -n "$vsftpd_pid" ] || { echo "vsftpd did not start:" >&2; cat "$work/vsftpd.log" >&2; exit 1; }
"$vorlnet" put "$work/big.bin" "ftp://anonymous:bench@127.0.0.1:$port/up" >/dev/null

# Seconds and peak kilobytes of one timed run; the upload must arrive whole. The last upload is
# removed and written out first, untimed: otherwise each run pays for the one before, by the
# other tool.
timed() {
  rm -f "$work/root/up/big.bin"
  sync -f "$work"
  /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null 2>&1
  cmp -s "$work/root/up/big.bin" "$work/big.bin" || { echo "wrong upload from: $*" >&2; exit 1; }
  awk -F': ' '
    /Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i] }
    /Maximum resident set size/ { kb = $2 }
    END { printf "%.3f %d\n", s, kb }' "$work/time.txt"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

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
