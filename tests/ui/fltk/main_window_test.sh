#!/usr/bin/env bash
# The program in a real window on an Xvfb display of its own: the window's title and size, the
# Save button at its designed place, a screenshot, and the close box ending the program.
# main_window_test.sh UPDATER WM_CLOSE ARTIFACTS_DIR
set -euo pipefail

updater=$1
wm_close=$2
artifacts=$3
work=$(mktemp -d)
xvfb_pid=''
updater_pid=''

cleanup() {
  [ -n "$updater_pid" ] && kill "$updater_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/updater.out" ] && sed 's/^/updater: /' "$work/updater.out" >&2
  exit 1
}

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The server picks a free display and writes its number once it takes connections; -noreset keeps
# it from starting afresh, dropping connections, whenever its last client leaves.
Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp -noreset 9>"$work/display" 2>/dev/null &
xvfb_pid=$!
wait_for 200 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

mkdir "$work/prefix"
VORL_PREFIX="$work/prefix" "$updater" >"$work/updater.out" 2>&1 &
updater_pid=$!
window=$(timeout 30 xdotool search --sync --name '^vorl Updater$' | head -n1) || fail "no window titled \"vorl Updater\""

title=$(xdotool getwindowname "$window")
[ "$title" = "vorl Updater" ] || fail "title is \"$title\""

# Without a window manager there is no frame: the X window is the client area, 429 x 561, with
# the menu bar of 20 above it.
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 429 ] && [ "$HEIGHT" = 581 ] || fail "window is ${WIDTH}x${HEIGHT}, not 429x581"

# Save sits at 16, 58 (75 x 25) in the client area: its middle, below the menu bar.
xdotool mousemove --window "$window" $((16 + 75 / 2)) $((20 + 58 + 25 / 2)) click 1
saved() { [ -f "$work/prefix/hkcu.reg" ] && iconv -f UTF-16 -t UTF-8 "$work/prefix/hkcu.reg" | grep -q '^"DownLoadDir"="'; }
wait_for 100 saved || fail "Save wrote no \"DownLoadDir\" into hkcu.reg"

mkdir -p "$artifacts"
convert=/usr/bin/convert  # the one from ImageMagick, whatever else is on the path
[ -x "$convert" ] || convert=convert
xwd -silent -id "$window" | "$convert" xwd:- "png:$artifacts/main_window.png" || fail "no screenshot"
echo "screenshot: $artifacts/main_window.png"

# The close box, as a window manager reports it to the program.
"$wm_close" "$window" || fail "could not ask the window to close"
wait_for 100 bash -c "! kill -0 $updater_pid 2>/dev/null" || fail "the program did not end after its window closed"
status=0
wait "$updater_pid" || status=$?
updater_pid=''
[ "$status" = 0 ] || fail "the program ended with status $status"
echo "1 passed, 0 failed"
