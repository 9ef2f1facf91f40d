#!/usr/bin/env bash
# An update in the real window: the demonstration workstation and update server, "Update PLX"
# pressed at its designed place, the log showing the download while the server (slowed down) is
# still sending it, the newer build installed by the install helper, and screenshots of the window
# during the download and after it.
# update_window_test.sh UPDATER WM_CLOSE BUILD_DIR TOOLS_DIR ARTIFACTS_DIR
set -euo pipefail

updater=$1
wm_close=$2
build=$3
tools=$4
artifacts=$5
source "$(dirname "$0")/../../support/xvfb_lib.sh"
start_test

"$tools/demo-setup" "$build" "$work/demo"
slow_download "$work/demo" "$build/vorlnet"
start_demo_servers "$tools" "$work/demo" "$slow_rate"
wait_for 100 bash -c "exec 3<>/dev/tcp/127.0.0.1/$port" 2>/dev/null || fail "the update server takes no connections"

prefix="$work/demo/prefix"
VORL_SMTP_PORT=$(closed_port) VORL_PREFIX="$prefix" VORL_UPDATE_URL="http://127.0.0.1:$port/dmdocuments/tkrplxupdate/" \
  "$updater" >"$work/updater.out" 2>&1 &
updater_pid=$!
window=$(find_window)

# "Update PLX": 259, 4 (123 x 25) inside the panel at 16, 94.
click_client "$window" $((16 + 259 + 123 / 2)) $((94 + 4 + 25 / 2))
eval "$(xdotool getwindowgeometry --shell "$window")"
log_shows_the_download "$X" $((Y + 20)) "$work/demo" "$artifacts/update_downloading.png"
installed="$prefix/drive_c/Program Files (x86)/vorl/plx/plx.exe"
replaced() { cmp -s "$installed" "$work/demo/www/dmdocuments/tkrplxupdate/plx.exe"; }
wait_for 400 replaced || fail "plx.exe was not replaced by the published build"
grep -q $'^runas\t[^\t]*/vorl-install\tcomponent plx.exe 1.0.0.15 @vorl-install-[-0-9a-f]*\t\t0$' "$prefix/shell.log" \
  || fail "the install helper was not started elevated with the component's name alone: $(cat "$prefix/shell.log")"
# Let the window finish painting the completed update before it is photographed.
sleep 0.5
screenshot "$window" "$artifacts/update_complete.png"

close_window "$wm_close" "$window"
echo "1 passed, 0 failed"
