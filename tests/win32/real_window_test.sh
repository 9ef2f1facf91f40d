#!/usr/bin/env bash
# The Windows program in a real window under wine: the main window at its designed client size,
# with a screenshot; then "Update PLX" on the demonstration workstation, the log showing the
# download while the server (slowed down) is still sending it, the component replaced by the
# install helper the window starts through the shell's "runas", and screenshots during the
# download and of the finished update. Sizes and places come from the system's calls
# (window_facts), not from X.
# real_window_test.sh UPDATER WINDOW_FACTS BUILD_DIR TOOLS_DIR ARTIFACTS_DIR
set -euo pipefail

updater=$1
facts=$2
build=$3
tools=$4
artifacts=$5
export WINEPREFIX="$build/wineprefix"
source "$(dirname "$0")/../support/xvfb_lib.sh"
start_test
# The prefix is shared with the other Windows tests, which must find no workstation laid out in it:
# the demonstration's components, its drive D: (a folder of this run) and its settings go too.
cleanup() {
  stop_test_processes
  rm -rf "$WINEPREFIX/drive_c/Program Files (x86)/vorl"
  rm -f "$WINEPREFIX/dosdevices/d:"
  "$tools/wine-run" reg delete 'HKCU\Software\TallmerePLX' /f >/dev/null 2>&1 || true
  "$tools/wine-run" reg delete 'HKLM\Software\vorl\Updater' /reg:32 /f >/dev/null 2>&1 || true
  # No wine process may outlive the display it was started on.
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Wine's processes of an earlier display, which is gone, must not serve this one.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true

"$tools/demo-setup-wine" "$build" "$work/demo"
slow_download "$work/demo" "$tools/wine-run" "$build/vorlnet.exe"
start_demo_servers "$tools" "$work/demo" "$slow_rate"

VORL_UPDATE_URL="http://127.0.0.1:$port/dmdocuments/tkrplxupdate/" VORL_SMTP_PORT="$smtp_port" \
  "$tools/wine-run" "$updater" >"$work/updater.out" 2>&1 &
updater_pid=$!
read -r word width height left top < <("$tools/wine-run" "$facts" 'vorl Updater' | tr -d '\r') || fail "no window titled \"vorl Updater\""
[ "$word $width $height" = "client 429 561" ] || fail "client area $width x $height, not 429 x 561"
window=$(find_window)
sleep 1  # the window paints its controls after it is first shown
screenshot "$window" "$artifacts/win32_main_window.png"

# "Update PLX": 259, 4 (123 x 25) inside the panel at 16, 94 of the client area.
xdotool mousemove $((left + 16 + 259 + 123 / 2)) $((top + 94 + 4 + 25 / 2)) click 1
log_shows_the_download "$left" "$top" "$work/demo" "$artifacts/win32_update_downloading.png"
installed="$WINEPREFIX/drive_c/Program Files (x86)/vorl/plx/plx.exe"
replaced() { cmp -s "$installed" "$work/demo/www/dmdocuments/tkrplxupdate/plx.exe"; }
wait_for 400 replaced || fail "plx.exe was not replaced by the published build"
sleep 1
screenshot "$window" "$artifacts/win32_update_complete.png"

"$tools/wine-run" "$facts" --close 'vorl Updater' || fail "could not ask the window to close"
wait_for 200 bash -c "! kill -0 $updater_pid 2>/dev/null" || fail "the program did not end after its window closed"
status=0
wait "$updater_pid" || status=$?
updater_pid=''
[ "$status" = 0 ] || fail "the program ended with status $status"
echo "1 passed, 0 failed"
