#!/usr/bin/env bash
# bench/update_plx_wine.sh: a whole "Update PLX" of a large component with the 32-bit Windows
# program under wine, on the demonstration workstation of tools/demo-setup-wine.
#
# Builds updater.exe (tools/build-win32, build/win32), publishes a plx.exe of SIZE_MIB MiB
# (default 1536: the newer demonstration build, padded with random bytes, signed with the test key
# by vorlnet.exe under wine, untimed) from nginx on loopback,
# and runs RUNS times (default 3), each time on the workstation laid anew: updater.exe with the
# script "click Button1" under wine (the log must end with "Application plx.exe Updated...");
# then, untimed, everything in the wine prefix runs to its end, and the download and the installed
# file must have the published file's SHA-256.
# Between the updater's runs curl fetches the same file from the same nginx, for comparison.
#
# Figures of each run:
#   click to updated  from nginx's record of the version-file request (the first thing the click
#                     does; a few bytes, served at once) to the exit of the updater, which ends
#                     right after "Application plx.exe Updated..." (the script's "dump" only
#                     prints the log); the time before it is wine's start-up, given apart
#   download          from the same record to nginx's record of the component's last byte sent
#   peak RSS          VmHWM of the process running updater.exe: the kernel's high-water mark of
#                     its resident memory, which never falls, read every 0.1 s until the process
#                     is gone (only a rise in its last 0.1 s, while it exits, could escape)
#   private           the most anonymous resident memory (RssAnon: heap and stacks, where a body
#                     held in memory would be; no mapped program files) seen in those samples.
#                     VmPeak says nothing here: wine reserves most of the address space at start
#   processor seconds user and system time of the run (the updater, wine's helpers it started)
# WINEPREFIX defaults to build/win32/bench-wineprefix (made on first use, kept: some seconds).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/win32
runs=${RUNS:-3}
size_mib=${SIZE_MIB:-1536}
. "$root/bench/lib.sh"
require_programs /usr/sbin/nginx /usr/bin/curl /usr/bin/time /usr/bin/wine /usr/bin/sha256sum

build_log=$(mktemp)
CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2} "$root/tools/build-win32" updater vorl_demo > "$build_log" 2>&1 \
  || { cat "$build_log" >&2; rm -f "$build_log"; exit 1; }
rm -f "$build_log"
export WINEPREFIX=${WINEPREFIX:-$build/bench-wineprefix}

make_work
# The scratch folder is outside the prefix; drive D: points into it.
cleanup_extra() { [ -e "$WINEPREFIX/dosdevices/d:" ] && rm -f "$WINEPREFIX/dosdevices/d:"; true; }

demo=$work/demo
windows_path() { echo "Z:$(echo "$1" | tr / '\\')"; }
installed_dir() { echo "$WINEPREFIX/drive_c/Program Files (x86)/vorl/plx"; }

# The workstation one build behind, and the big build published beside the others.
lay_out() {
  "$root/tools/demo-setup-wine" "$build" "$demo" >/dev/null
  ln -f "$work/plx.exe" "$work/plx.exe.sig" "$demo/www/dmdocuments/tkrplxupdate/"
}

cp "$build/demo/1.0.0.15/plx.exe" "$work/plx.exe"
head -c $((size_mib * 1024 * 1024 - $(stat -c %s "$work/plx.exe"))) /dev/urandom >> "$work/plx.exe"
"$root/tools/wine-run" "$build/vorlnet.exe" sign "$(windows_path "$root/keys/test_publisher_key.pem")" \
  "$(windows_path "$work/plx.exe")" >/dev/null
lay_out
published=$(sha256sum < "$work/plx.exe" | cut -d' ' -f1)

start_nginx "$demo/www" --access-log stamp
access_log=$work/peers/nginx/access.log
export VORL_UPDATE_URL="http://127.0.0.1:$port/dmdocuments/tkrplxupdate/"
curl -s -o /dev/null "${VORL_UPDATE_URL}plx.exe"
printf 'click Button1\ndump\n' > "$work/script.txt"

# The pid of the process named NAME that runs in this prefix.
prefix_pid() {
  local pid
  for pid in $(pgrep -x "$1"); do
    tr '\0' '\n' < "/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && { echo "$pid"; return; }
  done
}

# Processor ticks (user + system) a process has used so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }

# Reads the updater's memory until it is gone, and the processor time wineserver spends meanwhile
# (every Windows socket call, wait and file call goes through it): "HWM_KIB MOST_ANON_KIB SERVER_SECONDS".
sample_updater() {
  local pid= server= hwm=0 anon=0 base=0 last=0 key value _
  for _ in $(seq 600); do pid=$(prefix_pid updater.exe); [ -n "$pid" ] && break; sleep 0.1; done
  [ -n "$pid" ] || { echo "0 0 0"; return; }
  server=$(prefix_pid 'wineserver(32|64)?')
  [ -n "$server" ] && base=$(cpu_ticks "$server") && last=$base
  while [ -r "/proc/$pid/status" ]; do
    while read -r key value _; do
      case $key in
        VmHWM:) hwm=$value ;;
        RssAnon:) [ "$value" -gt "$anon" ] && anon=$value ;;
      esac
    done < "/proc/$pid/status" 2>/dev/null || true
    [ -n "$server" ] && last=$(cpu_ticks "$server")
    sleep 0.1
  done
  echo "$hwm $anon $(awk -v t=$((last - base)) -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", t / hz }')"
}

# "CLICK_TO_UPDATED START_UP PEAK_RSS_KIB MOST_ANON_KIB CPU_SECONDS" of one run.
run_updater() {
  lay_out
  : > "$access_log"
  sample_updater > "$work/memory.txt" &
  local sampler=$! start
  start=$(date +%s.%N)
  /usr/bin/time -v -o "$work/time.txt" "$root/tools/wine-run" "$build/updater.exe" \
    --headless --script "$(windows_path "$work/script.txt")" > "$work/out.txt" 2>&1 || true
  local end
  end=$(date +%s.%N)
  wait "$sampler"
  grep -q '^log Application plx.exe Updated...' "$work/out.txt" || { echo "the update failed:" >&2; cat "$work/out.txt" >&2; exit 1; }
  # Everything of the prefix has ended.
  wineserver -w
  [ "$(sha256sum < "$demo/prefix/drive_d/Downloads/plx.exe" | cut -d' ' -f1)" = "$published" ] \
    || { echo "the download differs from the published file" >&2; exit 1; }
  [ "$(sha256sum < "$(installed_dir)/plx.exe" | cut -d' ' -f1)" = "$published" ] \
    || { echo "the installed file differs from the published file" >&2; exit 1; }
  local click
  click=$(awk '$2 ~ /PLXVersion.txt$/ { print $1; exit }' "$access_log")
  fetched=$(awk '$2 ~ /plx.exe$/ { print $1; exit }' "$access_log")
  read -r hwm anon server_cpu < "$work/memory.txt"
  awk -v start="$start" -v end="$end" -v click="$click" -v hwm="$hwm" -v anon="$anon" \
      -v cpu="$(time_figures "$work/time.txt" | cut -d' ' -f3)" \
    -v server_cpu="$server_cpu" \
    -v fetched="$fetched" \
    'BEGIN { printf "%.3f %.3f %d %d %.3f %.2f %.3f\n", end - click, click - start, hwm, anon, cpu, server_cpu, fetched - click }'
  leftovers=$((leftovers + $(find "$WINEPREFIX/drive_c/users" -path '*vorl-updater*' -type f ! -name lock 2>/dev/null | wc -l)))
}

run_curl() {
  rm -f "$demo/prefix/drive_d/Downloads/plx.exe"
  curl_figures "$demo/prefix/drive_d/Downloads/plx.exe" "${VORL_UPDATE_URL}plx.exe"
}

: > "$work/updater.txt"
: > "$work/curl.txt"
leftovers=0
echo "published plx.exe: $size_mib MiB, SHA-256 $published"
echo "before: $(load_line)"
echo "run  tool        click to updated  download  start-up  peak RSS (KiB)  private (KiB)  processor seconds (+ wineserver)"
for run in $(seq "$runs"); do
  run_updater > "$work/one.txt"
  read -r s up kb anon cpu server_cpu fetch < "$work/one.txt"
  echo "$s $kb $cpu $up $anon $server_cpu $fetch" >> "$work/updater.txt"
  printf '%-4s %-11s %16s  %8s  %8s  %14s  %13s  %8s + %s\n' "$run" updater.exe "$s" "$fetch" "$up" "$kb" "$anon" "$cpu" "$server_cpu"
  read -r s kb cpu < <(run_curl)
  echo "$s $kb $cpu" >> "$work/curl.txt"
  printf '%-4s %-11s %16s  %8s  %8s  %14s  %13s  %8s\n' "$run" curl "$s" "$s" - "$kb" - "$cpu"
done
echo "after: $(load_line)"
echo
echo "Update PLX of $size_mib MiB with the 32-bit program under wine (click to updated), $runs runs each;"
echo "every download and every installed file had the published SHA-256"
summary updater.exe curl "$work/updater.txt" "$work/curl.txt"
echo "median wine start-up before the click: $(cut -d' ' -f4 "$work/updater.txt" | median) s;" \
  "most private memory of updater.exe: $(cut -d' ' -f5 "$work/updater.txt" | sort -n | tail -1) KiB;" \
  "median wineserver processor seconds meanwhile: $(cut -d' ' -f6 "$work/updater.txt" | median);" \
  "median download (version-file request to the component's last byte sent): $(cut -d' ' -f7 "$work/updater.txt" | median) s"
echo "temporary files left: $leftovers"
