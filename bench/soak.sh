#!/usr/bin/env bash
# bench/soak.sh [BUILD_DIR]: many update commands in one updater process against nginx, to see
# that memory, open descriptors and threads stay flat and no temporary file is left.
#
# COMMANDS (default 1000) commands, in turn: "Update PLX" and "Update TKR" download components
# whose size changes while the run goes on (1 to 16 MiB, replaced every 0.3 s with its signature;
# a download that a replacement overtakes meets the next signature and is refused), "Update DV"
# fails by 404 (the file is missing), "Update PLX DLL" fails by a TCP reset part way through
# the body (bench/reset_peer.py stands in front of nginx, answers that one file itself and
# resets the connection after 0 to 8 MiB of it; everything else it passes to nginx). The
# published build never matches, so every command downloads; none is installed, for the files
# carry no version and are announced as 9.9.9.9, which the window refuses once the download is
# saved, before anything runs elevated. Each failing command reports its
# exception by mail, as on a workstation: the mail sink of tests/peers/serve_peers.py takes them.
# Samples the process every 0.2 s: requests served so far, RSS, descriptors, threads; prints the
# first sample after the tenth command and the highest figures after it.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
commands=${COMMANDS:-1000}
. "$root/bench/lib.sh"
require_programs /usr/sbin/nginx /usr/bin/curl

bench_build "$build" updater vorl-install vorl_demo vorlnet

make_work
resizer=
peer=
cleanup_extra() {
  for job in "$resizer" "$peer"; do [ -n "$job" ] && kill "$job" 2>/dev/null; done
  true
}

folder=$work/www/dmdocuments/tkrplxupdate
mkdir -p "$folder"
for name in PLX DLL TKR DV; do printf '9.9.9.9\r\n' > "$folder/${name}Version.txt"; done
head -c $((16 * 1024 * 1024)) /dev/urandom > "$work/random.bin"
publish() {  # publish NAME: a new size, signed, put in place at once (the signature first)
  head -c $(((RANDOM % 16 + 1) * 1024 * 1024 - RANDOM)) "$work/random.bin" > "$work/$1"
  "$build/vorlnet" sign "$root/keys/test_publisher_key.pem" "$work/$1" >/dev/null
  mv "$work/$1.sig" "$folder/$1.sig"
  mv "$work/$1" "$folder/$1"
}
publish plx.exe; publish tkr.exe
( while :; do publish plx.exe; publish tkr.exe; sleep 0.3; done ) &
resizer=$!

# nginx with its access log, and the mail sink the error reports go to.
start_peers --www "$work/www" nginx aiosmtpd
port=${ports[0]}
export VORL_SMTP_PORT=${ports[1]}
mkdir -p "$work/logs"
access_log=$work/peers/nginx/access.log
mail_folder=$work/peers/aiosmtpd/mail
: > "$work/logs/resets.log"
/usr/bin/python3 "$root/bench/reset_peer.py" "$port" "$work/logs/resets.log" /dmdocuments/tkrplxupdate/plxdll.dll \
  > "$work/peer.txt" &
peer=$!
for _ in $(seq 100); do [ -s "$work/peer.txt" ] && break; sleep 0.05; done
peer_port=$(head -1 "$work/peer.txt")
[ -n "$peer_port" ] || { echo "the reset peer did not start" >&2; exit 1; }
export VORL_UPDATE_URL="http://127.0.0.1:$peer_port/dmdocuments/tkrplxupdate/"

export VORL_PREFIX=$work/prefix
install_root="$work/prefix/drive_c/Program Files (x86)/vorl"
mkdir -p "$install_root/plx" "$install_root/tkr" "$work/prefix/drive_d/Downloads"
cp "$build/demo/1.0.0.14/plx.exe" "$build/demo/1.0.0.14/plxdll.dll" "$install_root/plx/"
cp "$build/demo/1.0.0.14/tkr.exe" "$build/demo/1.0.0.14/dv.exe" "$install_root/tkr/"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n"DownLoadDir"="D:\\\\Downloads"\r\n"SMTPHost"="127.0.0.1"\r\n' \
  > "$work/prefix/hkcu.reg"

buttons=(Button1 Button3 Button4 Button2)
for i in $(seq 0 $((commands - 1))); do echo "invoke ${buttons[$((i % 4))]}"; done > "$work/script.txt"
echo dump >> "$work/script.txt"

echo "before: $(load_line)"
"$build/updater" --headless --script "$work/script.txt" > "$work/out.txt" 2>&1 &
pid=$!
: > "$work/samples.txt"
while kill -0 "$pid" 2>/dev/null; do
  requests=$(cat "$access_log" "$work/logs/resets.log" 2>/dev/null | wc -l)
  rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  threads=$(awk '/Threads/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  fds=$( (ls "/proc/$pid/fd" 2>/dev/null || true) | wc -l)
  [ -n "$rss" ] && echo "$requests $rss $fds $threads" >> "$work/samples.txt"
  sleep 0.2
done
wait "$pid" && status=0 || status=$?
echo "after: $(load_line)"
[ "$status" = 0 ] || { echo "the updater failed (exit code $status):" >&2; grep -v '^control ' "$work/out.txt" | tail -5 >&2; exit 1; }
echo "exit code $status; log of the last command:"; grep '^log ' "$work/out.txt" | tail -3
# Each command asks for its version file, and then for its component unless the check failed.
awk -v first=20 '
  $1 >= first && !seen { seen = 1; printf "after the first ten commands (%d requests): RSS %d KiB, %d descriptors, %d threads\n", $1, $2, $3, $4 }
  seen { if ($2 > r) r = $2; if ($3 > f) f = $3; if ($4 > t) t = $4; last = $0 }
  END { printf "highest after that: RSS %d KiB, %d descriptors, %d threads (%d samples; last: %s)\n", r, f, t, NR, last }' "$work/samples.txt"
echo "requests served by nginx, by status:" \
  $(awk '{ print $NF }' "$access_log" | sort | uniq -c | awk '{ printf "%s x%s ", $2, $1 }')
awk '{ n++; if ($3 == 0) none++; else if ($3 > 4194304) spilled++; sent += $3 }
  END { printf "reset by the peer: %d (after no body %d, after more than 4 MiB %d; %.1f MiB of body sent in all)\n", n, none, spilled, sent / 1048576 }' \
  "$work/logs/resets.log"
echo "error reports mailed: $(find "$mail_folder" -name '*.eml' | wc -l)"
echo "temporary files left: $(find "$work/prefix/temp" -type f ! -name lock 2>/dev/null | wc -l)"
