# Shared by the benchmarks: nginx serving a folder on a free loopback port, timed runs, medians.
# Sourced; expects $work (a scratch folder the caller removes) and sets nginx_pid and port.

# bench_build BUILD_DIR TARGET...: a Release build of just those targets, without the tests.
bench_build() {
  local build=$1; shift
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORL_TESTS=OFF >/dev/null
  cmake --build "$build" --target "$@" >/dev/null
}

# A scratch folder for one run, removed with the server on every way out.
make_work() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/vorl-bench-XXXXXX")
  nginx_pid=
  trap 'cleanup_extra; stop_nginx; rm -rf "$work"' EXIT
}
cleanup_extra() { :; }

require_programs() {
  for program in "$@"; do
    [ -x "$program" ] || { echo "missing $program (tools/install-deps test installs it)" >&2; exit 1; }
  done
}

# start_nginx PORT ROOT [EXTRA_SERVER_LINES]: nginx in the foreground of a background job.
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

# "SECONDS PEAK_KIB" of a /usr/bin/time -v report.
time_figures() {
  awk -F': ' '
    /Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i] }
    /Maximum resident set size/ { kb = $2 }
    END { printf "%.3f %d\n", s, kb }' "$1"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The machine's load while a benchmark runs, for the report.
load_line() { echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"; }
