#!/usr/bin/env bash
# The program in a real window on an Xvfb display of its own: the window's title and size, the
# Save button at its designed place, a screenshot, and the close box ending the program.
# main_window_test.sh UPDATER WM_CLOSE ARTIFACTS_DIR
set -euo pipefail

updater=$1
wm_close=$2
artifacts=$3
source "$(dirname "$0")/../../support/xvfb_lib.sh"
start_test

mkdir "$work/prefix"
# Crash reports stay on this machine: loopback, on a port nothing listens on.
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n"SMTPHost"="127.0.0.1"\r\n' \
  > "$work/prefix/hkcu.reg"
VORL_SMTP_PORT=$(closed_port) VORL_PREFIX="$work/prefix" "$updater" >"$work/updater.out" 2>&1 &
updater_pid=$!
window=$(find_window)

title=$(xdotool getwindowname "$window")
[ "$title" = "vorl Updater" ] || fail "title is \"$title\""

# Without a window manager there is no frame: the X window is the client area, 429 x 561, with
# the menu bar of 20 above it.
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 429 ] && [ "$HEIGHT" = 581 ] || fail "window is ${WIDTH}x${HEIGHT}, not 429x581"

# Save sits at 16, 58 (75 x 25) in the client area: its middle, below the menu bar.
click_client "$window" $((16 + 75 / 2)) $((58 + 25 / 2))
saved() { [ -f "$work/prefix/hkcu.reg" ] && iconv -f UTF-16 -t UTF-8 "$work/prefix/hkcu.reg" | grep -q '^"DownLoadDir"="'; }
wait_for 100 saved || fail "Save wrote no \"DownLoadDir\" into hkcu.reg"

screenshot "$window" "$artifacts/main_window.png"

# The close box, as a window manager reports it to the program.
close_window "$wm_close" "$window"
echo "1 passed, 0 failed"
