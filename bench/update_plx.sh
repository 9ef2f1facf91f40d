#!/usr/bin/env bash
# bench/update_plx.sh [BUILD_DIR]: a whole "Update PLX" of a large component through the script
# driver, against curl fetching the same file from the same nginx into the same folder.
#
# Builds the updater in Release (default build/bench), publishes a plx.exe of SIZE_MIB MiB
# (default 512: the demonstration's newer build, padded with random bytes, and signed with the
# test key the build trusts, as a publisher signs a release), and runs alternately,
# RUNS times each (default 5): the updater on a fresh workstation prefix with the script
# "click Button1", timed from start to exit (the log must end with "Application plx.exe
# Updated..."), and curl. The updater's time includes the install helper, which it waits for, and
# the check of the installed file against the signature.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
runs=${RUNS:-5}
size_mib=${SIZE_MIB:-512}
. "$root/bench/lib.sh"
require_programs /usr/sbin/nginx /usr/bin/curl /usr/bin/time

bench_build "$build" updater vorl-install vorl_demo vorlnet
updater=$build/updater

make_work

folder=$work/www/dmdocuments/tkrplxupdate
mkdir -p "$folder"
printf '1.0.0.15\r\n' > "$folder/PLXVersion.txt"
cp "$build/demo/1.0.0.15/plx.exe" "$folder/plx.exe"
head -c $((size_mib * 1024 * 1024 - $(stat -c %s "$folder/plx.exe"))) /dev/urandom >> "$folder/plx.exe"
"$build/vorlnet" sign "$root/keys/test_publisher_key.pem" "$folder/plx.exe" >/dev/null
start_nginx "$work/www"
export VORL_UPDATE_URL="http://127.0.0.1:$port/dmdocuments/tkrplxupdate/"
curl -s -o /dev/null "${VORL_UPDATE_URL}plx.exe"
printf 'click Button1\ndump\n' > "$work/script.txt"

# A workstation one build behind, the download folder D:\Downloads, mail kept on loopback.
fresh_prefix() {
  rm -rf "$work/prefix"
  mkdir -p "$work/prefix/drive_c/Program Files (x86)/vorl/plx" "$work/prefix/drive_d/Downloads"
  cp "$build/demo/1.0.0.14/plx.exe" "$work/prefix/drive_c/Program Files (x86)/vorl/plx/"
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n"DownLoadDir"="D:\\\\Downloads"\r\n"SMTPHost"="127.0.0.1"\r\n' \
    > "$work/prefix/hkcu.reg"
}
export VORL_PREFIX=$work/prefix

run_updater() {
  fresh_prefix
  /usr/bin/time -v -o "$work/time.txt" "$updater" --headless --script "$work/script.txt" > "$work/out.txt" 2>&1
  grep -q '^log Application plx.exe Updated...$' "$work/out.txt" || { echo "the update failed:" >&2; cat "$work/out.txt" >&2; exit 1; }
  cmp -s "$work/prefix/drive_d/Downloads/plx.exe" "$folder/plx.exe" || { echo "wrong download" >&2; exit 1; }
  cmp -s "$work/prefix/drive_c/Program Files (x86)/vorl/plx/plx.exe" "$folder/plx.exe" || { echo "wrong install" >&2; exit 1; }
  time_figures "$work/time.txt"
  leftovers=$((${leftovers:-0} + $(find "$work/prefix/temp" -type f ! -name lock 2>/dev/null | wc -l)))
}

run_curl() {
  fresh_prefix
  curl_figures "$work/prefix/drive_d/Downloads/plx.exe" "${VORL_UPDATE_URL}plx.exe"
}

: > "$work/updater.txt"
: > "$work/curl.txt"
leftovers=0
echo "before: $(load_line)"
echo "run  tool     seconds  peak RSS (KiB)  processor seconds"
for run in $(seq "$runs"); do
  run_updater > "$work/one.txt"; read -r s kb cpu < "$work/one.txt"
  echo "$s $kb $cpu" >> "$work/updater.txt"
  printf '%-4s %-8s %7s  %-14s  %s\n' "$run" updater "$s" "$kb" "$cpu"
  read -r s kb cpu < <(run_curl)
  echo "$s $kb $cpu" >> "$work/curl.txt"
  printf '%-4s %-8s %7s  %-14s  %s\n' "$run" curl "$s" "$kb" "$cpu"
done
echo "after: $(load_line)"
echo
echo "Update PLX of $size_mib MiB (updater: start to exit), $runs runs each"
summary updater curl "$work/updater.txt" "$work/curl.txt"
echo "temporary files left: $leftovers"
