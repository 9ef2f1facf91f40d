#!/usr/bin/env bash
# A crash report in the real window: a failing Save, the small progress window while the mail
# server keeps the sender waiting, then the failure box when the server refuses; screenshots of
# both, and the report left in the download folder marked as not sent.
# crash_report_window_test.sh UPDATER WM_CLOSE ARTIFACTS_DIR
set -euo pipefail

updater=$1
wm_close=$2
artifacts=$3
source "$(dirname "$0")/../../support/xvfb_lib.sh"
start_test

# A mail server on loopback that waits before its greeting, and then refuses.
/usr/bin/python3 - >"$work/server.out" 2>&1 <<'PY' &
import socket, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(4)
print(s.getsockname()[1], flush=True)
while True:
    c, _ = s.accept()
    time.sleep(2.5)
    c.sendall(b"554 5.3.0 Demonstration refusal\r\n")
    c.close()
PY
server_pid=$!
wait_for 100 test -s "$work/server.out" || fail "the mail server did not start"
smtp_port=$(head -n1 "$work/server.out")

mkdir -p "$work/prefix/drive_d/dl"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n"DownLoadDir"="D:\\\\dl"\r\n"SMTPHost"="127.0.0.1"\r\n' \
  > "$work/prefix/hkcu.reg"
VORL_SMTP_PORT="$smtp_port" VORL_PREFIX="$work/prefix" "$updater" >"$work/updater.out" 2>&1 &
updater_pid=$!
window=$(find_window)

# Letters in the proxy port field (353, 58; 58 x 24), then Save (16, 58; 75 x 25).
click_client "$window" $((353 + 29)) $((58 + 12))
xdotool key --window "$window" End BackSpace BackSpace BackSpace
xdotool type --window "$window" abc
click_client "$window" $((16 + 75 / 2)) $((58 + 25 / 2))

# Two windows carry the program's name now: the main window and the progress window.
progress_window() {
  for id in $(xdotool search --onlyvisible --name '^vorl Updater$' 2>/dev/null); do
    [ "$id" != "$window" ] && echo "$id" && return 0
  done
  return 1
}
wait_for 50 progress_window >/dev/null || fail "no progress window while the report was sent"
progress=$(progress_window)
eval "$(xdotool getwindowgeometry --shell "$progress")"
[ "$WIDTH" = 320 ] && [ "$HEIGHT" = 64 ] || fail "progress window is ${WIDTH}x${HEIGHT}"
sleep 0.3
screenshot "$progress" "$artifacts/crash_report_sending.png"

box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Error$' | head -n1) || fail "no failure box"
sleep 0.3
screenshot "$box" "$artifacts/crash_report_failed.png"
report="$work/prefix/drive_d/dl/updater.el"
[ -f "$report" ] || fail "no report file in the download folder"
grep -q $'^Sent          : no: 5.3.0 Demonstration refusal\r$' "$report" || fail "report not marked as not sent: $(cat "$report")"
grep -q $'^Message       : \'abc\' is not a valid integer value\r$' "$report" || fail "report lacks the message"

"$wm_close" "$box" || fail "could not close the failure box"
wait_for 50 bash -c "! xdotool search --onlyvisible --name '^Error\$' >/dev/null 2>&1" || fail "the failure box stayed"
close_window "$wm_close" "$window"
echo "1 passed, 0 failed"
