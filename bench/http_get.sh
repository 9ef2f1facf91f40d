#!/usr/bin/env bash
# bench/http_get.sh [BUILD_DIR]: how `vorlnet get` compares with `curl -s -o` fetching one large
# file from nginx on loopback into the same folder.
#
# Builds vorlnet in Release (default build/bench), serves a file of SIZE_MIB MiB (default 512)
# of random bytes, then runs the two tools alternately RUNS times each (default 5) under
# /usr/bin/time -v after one untimed fetch that puts the file in the page cache. Prints each
# run, the median wall-clock times, their ratio (vorlnet / curl) and each tool's peak RSS,
# against the goals: ratio <= 1.05, vorlnet's peak RSS <= file size + 32 MiB.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
runs=${RUNS:-5}
size_mib=${SIZE_MIB:-512}

for program in /usr/sbin/nginx /usr/bin/curl /usr/bin/time; do
  [ -x "$program" ] || { echo "missing $program (tools/install-deps test installs it)" >&2; exit 1; }
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORL_TESTS=OFF >/dev/null
cmake --build "$build" --target vorlnet >/dev/null
vorlnet=$build/vorlnet

work=$(mktemp -d "${TMPDIR:-/tmp}/vorl-bench-XXXXXX")
nginx_pid=
cleanup() {
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/www" "$work/tmp"
head -c $((size_mib * 1024 * 1024)) /dev/urandom > "$work/www/big.bin"

start_nginx() {
  local port=$1
  cat > "$work/nginx.conf" <<EOF
daemon off;
master_process off;
worker_processes 1;
pid $work/nginx.pid;
error_log $work/error.log;
events { worker_connections 16; }
http {
    access_log off;
    client_body_temp_path $work/tmp/body;
    proxy_temp_path $work/tmp/proxy;
    fastcgi_temp_path $work/tmp/fastcgi;
    uwsgi_temp_path $work/tmp/uwsgi;
    scgi_temp_path $work/tmp/scgi;
    default_type application/octet-stream;
    sendfile on;
    server { listen 127.0.0.1:$port; root $work/www; }
}
EOF
  /usr/sbin/nginx -e "$work/error.log" -p "$work/" -c "$work/nginx.conf" &
  nginx_pid=$!
  for _ in $(seq 200); do
    curl -s -o /dev/null "http://127.0.0.1:$port/" 2>/dev/null && return 0
    kill -0 "$nginx_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill "$nginx_pid" 2>/dev/null; wait "$nginx_pid" 2>/dev/null || true
  nginx_pid=
  return 1
}

for _ in $(seq 10); do
  port=$((20000 + RANDOM % 40000))
  start_nginx "$port" && break
done
[ -n "$nginx_pid" ] || { echo "nginx did not start:" >&2; cat "$work/error.log" >&2; exit 1; }
url="http://127.0.0.1:$port/big.bin"
curl -s -o /dev/null "$url"

# Seconds and peak kilobytes of one timed run.
timed() {
  local out=$work/out.bin
  rm -f "$out"
  /usr/bin/time -v -o "$work/time.txt" "$@" "$out" >/dev/null 2>&1
  cmp -s "$out" "$work/www/big.bin" || { echo "wrong output from: $*" >&2; exit 1; }
  rm -f "$out"
  awk -F': ' '
    /Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i] }
    /Maximum resident set size/ { kb = $2 }
    END { printf "%.3f %d\n", s, kb }' "$work/time.txt"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: > "$work/vorlnet.txt"
: > "$work/curl.txt"
echo "run  tool     seconds  peak RSS (KiB)"
for run in $(seq "$runs"); do
  read -r s kb < <(timed "$vorlnet" get "$url" -o)
  echo "$s $kb" >> "$work/vorlnet.txt"
  printf '%-4s %-8s %7s  %s\n' "$run" vorlnet "$s" "$kb"
  read -r s kb < <(timed curl -s "$url" -o)
  echo "$s $kb" >> "$work/curl.txt"
  printf '%-4s %-8s %7s  %s\n' "$run" curl "$s" "$kb"
done

vorlnet_median=$(cut -d' ' -f1 "$work/vorlnet.txt" | median)
curl_median=$(cut -d' ' -f1 "$work/curl.txt" | median)
vorlnet_rss=$(cut -d' ' -f2 "$work/vorlnet.txt" | sort -n | tail -1)
curl_rss=$(cut -d' ' -f2 "$work/curl.txt" | sort -n | tail -1)
rss_goal=$(((size_mib + 32) * 1024))
awk -v v="$vorlnet_median" -v c="$curl_median" -v vr="$vorlnet_rss" -v cr="$curl_rss" -v goal="$rss_goal" \
    -v mib="$size_mib" -v runs="$runs" 'BEGIN {
  ratio = v / c
  printf "\n%d MiB, %d runs each\n", mib, runs
  printf "median seconds: vorlnet %.3f, curl %.3f, ratio %.3f (goal <= 1.05: %s)\n", v, c, ratio, ratio <= 1.05 ? "met" : "missed"
  printf "peak RSS: vorlnet %.1f MiB, curl %.1f MiB (goal for vorlnet <= %d MiB: %s)\n", vr / 1024, cr / 1024, goal / 1024, vr <= goal ? "met" : "missed"
}'
