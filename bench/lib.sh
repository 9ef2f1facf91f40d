# Shared by the benchmarks: nginx serving a folder on a free loopback port, timed runs, medians.
# Sourced; expects $work (a scratch folder the caller removes) and sets nginx_pid and port.

# bench_build BUILD_DIR TARGET...: a Release build of just those targets, without the tests.
bench_build() {
  local build=$1; shift
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORL_TESTS=OFF >/dev/null
  cmake --build "$build" -j2 --target "$@" >/dev/null
}

# A scratch folder for one run, removed with the server on every way out.
make_work() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/vorl-bench-XXXXXX")
  nginx_pid=
  trap 'cleanup_extra; stop_nginx; rm -rf "$work"' EXIT
  trap 'exit 1' INT TERM
}
cleanup_extra() { :; }

require_programs() {
  for program in "$@"; do
    [ -x "$program" ] || { echo "missing $program (tools/install-deps test installs it)" >&2; exit 1; }
  done
}

# start_nginx PORT ROOT [EXTRA_SERVER_LINES]: nginx in the foreground of a background job;
# $nginx_http_lines, when set, go into the http block (a log format, say).
start_nginx_on() {
  local port=$1 root=$2 extra=${3:-}
  mkdir -p "$work/tmp"
  cat > "$work/nginx.conf" <<CONF
daemon off;
master_process off;
worker_processes 1;
pid $work/nginx.pid;
error_log $work/error.log;
events { worker_connections 64; }
http {
    access_log off;
    client_body_temp_path $work/tmp/body;
    proxy_temp_path $work/tmp/proxy;
    fastcgi_temp_path $work/tmp/fastcgi;
    uwsgi_temp_path $work/tmp/uwsgi;
    scgi_temp_path $work/tmp/scgi;
    default_type application/octet-stream;
    sendfile on;
    ${nginx_http_lines:-}
    server { listen 127.0.0.1:$port; root $root; $extra }
}
CONF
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

# start_nginx ROOT [EXTRA_SERVER_LINES]: on the first free port of a few tried; sets port.
start_nginx() {
  for _ in $(seq 10); do
    port=$((20000 + RANDOM % 40000))
    start_nginx_on "$port" "$@" && return 0
  done
  echo "nginx did not start:" >&2; cat "$work/error.log" >&2; exit 1
}

stop_nginx() {
  if [ -n "${nginx_pid:-}" ]; then kill "$nginx_pid" 2>/dev/null; wait "$nginx_pid" 2>/dev/null || true; fi
  nginx_pid=
}

# "SECONDS PEAK_KIB CPU_SECONDS" of a /usr/bin/time -v report. On a machine shared with others
# the processor time (user and system) says more than the wall clock, which waits for them too.
time_figures() {
  awk -F': ' '
    /Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i] }
    /Maximum resident set size/ { kb = $2 }
    /User time|System time/ { cpu += $2 }
    END { printf "%.3f %d %.3f\n", s, kb, cpu }' "$1"
}

# "SECONDS PEAK_KIB CPU_SECONDS" of curl fetching URL into FILE: curl_figures FILE URL.
curl_figures() {
  /usr/bin/time -v -o "$work/time.txt" curl -s -o "$1" "$2"
  time_figures "$work/time.txt"
}

# The medians and peaks of two tools: summary NAME_A NAME_B FILE_A FILE_B, each file holding "SECONDS PEAK_KIB CPU_SECONDS" lines.
summary() {
  local a=$1 b=$2 fa=$3 fb=$4
  local wa wb ca cb ra rb
  wa=$(cut -d' ' -f1 "$fa" | median); wb=$(cut -d' ' -f1 "$fb" | median)
  ca=$(cut -d' ' -f3 "$fa" | median); cb=$(cut -d' ' -f3 "$fb" | median)
  ra=$(cut -d' ' -f2 "$fa" | sort -n | tail -1); rb=$(cut -d' ' -f2 "$fb" | sort -n | tail -1)
  awk -v a="$a" -v b="$b" -v wa="$wa" -v wb="$wb" -v ca="$ca" -v cb="$cb" -v ra="$ra" -v rb="$rb" 'BEGIN {
    printf "median wall seconds: %s %.3f, %s %.3f, ratio %.3f (goal <= 1.00: %s)\n", a, wa, b, wb, wa / wb, wa / wb <= 1.00 ? "met" : "missed"
    printf "median processor seconds (user + system): %s %.3f, %s %.3f, ratio %.3f\n", a, ca, b, cb, ca / cb
    printf "peak RSS: %s %.1f MiB, %s %.1f MiB (goal for %s <= 64 MiB: %s)\n", a, ra / 1024, b, rb / 1024, a, ra <= 64 * 1024 ? "met" : "missed"
  }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The machine's load while a benchmark runs, for the report.
load_line() { echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"; }
