# Shared by the benchmarks: the servers they measure against, timed runs, medians. Sourced; make_work
# makes $work, a scratch folder removed with the servers on every way out.

# bench_build BUILD_DIR TARGET...: a Release build of just those targets, without the tests.
bench_build() {
  local build=$1; shift
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORL_TESTS=OFF >/dev/null
  cmake --build "$build" -j2 --target "$@" >/dev/null
}

# A scratch folder for one run, removed with the servers on every way out.
make_work() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/vorl-bench-XXXXXX")
  trap 'cleanup_extra; stop_peers; rm -rf "$work"' EXIT
  trap 'exit 1' INT TERM
}
cleanup_extra() { :; }

require_programs() {
  for program in "$@"; do
    [ -x "$program" ] || { echo "missing $program (tools/install-deps test installs it)" >&2; exit 1; }
  done
}

# start_peers [OPTION...] NAME...: the named servers of tests/peers/serve_peers.py (its OPTIONs:
# --www DIR, --access-log conn|stamp|off, ...) on free loopback ports, each in $work/peers/NAME,
# until the benchmark ends; sets ports, their ports in the order named.
start_peers() {
  local options=()
  while [ "${1:-}" != "${1#--}" ]; do options+=("$1" "$2"); shift 2; done
  coproc peers { exec /usr/bin/python3 "$root/tests/peers/serve_peers.py" serve "${options[@]}" "$work/peers" "$@"; }
  read -r -a ports <&"${peers[0]}" || { echo "the servers did not start" >&2; exit 1; }
}

# start_nginx WWW [OPTION...]: nginx alone, serving WWW, without an access log unless an OPTION
# asks for one; sets port.
start_nginx() {
  local www=$1
  shift
  start_peers --www "$www" --access-log off "$@" nginx
  port=${ports[0]}
}

stop_peers() {
  if [ -n "${peers_PID:-}" ]; then kill "$peers_PID" 2>/dev/null; wait "$peers_PID" 2>/dev/null || true; fi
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
