# Shared by the real-window shell tests of both builds: a display of their own, waiting, failing,
# screenshots, lines of text read off the screen, and a download that takes its time. Sourced;
# start_test begins a test.

xvfb_lib_dir=$(dirname "${BASH_SOURCE[0]}")
xvfb_pid=''
updater_pid=''
server_pid=''

stop_test_processes() {
  [ -n "$updater_pid" ] && kill "$updater_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}

# The end of a test that keeps nothing but its scratch folder.
remove_test_work() {
  stop_test_processes
  rm -rf "$work"
}

# The start of a test: a scratch folder $work, removed with the test's processes when the script
# ends (remove_test_work, unless the test traps EXIT itself), and a display of its own. Nobody sits
# at that display: the program's shell opens no browser, folder window or Windows program there.
start_test() {
  work=$(mktemp -d)
  trap remove_test_work EXIT
  export VORL_DESKTOP=none
  start_display
}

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
start_display() {
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp -noreset 9>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  wait_for 200 test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
}

# start_demo_servers TOOLS_DIR DEMO_DIR [RATE]: the demonstration's update server and mail sink
# (tools/demo-server) until the test ends; sets port and smtp_port.
start_demo_servers() {
  "$1/demo-server" "$2" "${3:-0}" >"$work/server.out" 2>&1 &
  server_pid=$!
  wait_for 100 test -s "$work/server.out" && read -r port smtp_port <"$work/server.out" \
    && [[ $smtp_port =~ ^[0-9]+$ ]] || fail "the demonstration's servers did not start: $(cat "$work/server.out")"
}

# find_window: the updater's window, once it is there.
find_window() {
  timeout 30 xdotool search --sync --name '^vorl Updater$' | head -n1 || fail "no window titled \"vorl Updater\""
}

# click_client WINDOW X Y: a click at client coordinates, below the 20-pixel menu bar.
click_client() {
  xdotool mousemove --window "$1" "$2" $((20 + $3)) click 1
}

# screenshot WINDOW FILE
screenshot() {
  local convert=/usr/bin/convert  # the one from ImageMagick, whatever else is on the path
  [ -x "$convert" ] || convert=convert
  mkdir -p "$(dirname "$2")"
  xwd -silent -id "$1" | "$convert" xwd:- "png:$2" || fail "no screenshot"
  echo "screenshot: $2"
}

# close_window WM_CLOSE WINDOW: the close box, as a window manager reports it to the program,
# which must then end by itself with status 0.
close_window() {
  "$1" "$2" || fail "could not ask the window to close"
  wait_for 100 bash -c "! kill -0 $updater_pid 2>/dev/null" || fail "the program did not end after its window closed"
  local status=0
  wait "$updater_pid" || status=$?
  updater_pid=''
  [ "$status" = 0 ] || fail "the program ended with status $status"
}

# A loopback port nothing listens on: it was free a moment ago and is closed again.
closed_port() {
  /usr/bin/python3 "$xvfb_lib_dir/../peers/serve_peers.py" port
}

# text_lines X Y W H: how many lines of dark text the screen shows in that area: runs of rows with
# a pixel darker than mid-grey.
text_lines() {
  /usr/bin/import -silent -window root -crop "$3x$4+$1+$2" +repage png:- |
    /usr/bin/convert png:- -colorspace gray -threshold 50% -negate -scale "1x$4!" -depth 8 txt:- |
    awk -F'#' 'NR > 1 { ink = substr($2, 1, 2) != "00"; if (ink && !before) lines++; before = ink } END { print lines + 0 }'
}

# slow_download DEMO_DIR VORLNET...: the published plx.exe made 3 MiB long (zeros after the program)
# and signed again with the test key by the build's vorlnet (the command given), which the
# demonstration's server started with a rate of $slow_rate takes some twelve seconds to send. (nginx
# sends a few KiB at once whatever the rate, so the file itself must be larger.)
slow_rate=256k
slow_download() {
  local file="$1/www/dmdocuments/tkrplxupdate/plx.exe"
  shift
  truncate -s 3M "$file"
  "$@" sign "$xvfb_lib_dir/../../keys/test_publisher_key.pem" "$file" >/dev/null || fail "could not sign $file again"
}

# log_shows_the_download X Y DEMO_DIR SCREENSHOT: the log of the window whose client area starts
# at X Y on the screen shows its second line, "Downloading plx.exe", as its last, while the server
# is still sending the file: nginx logs a request once its response has gone out. The client area
# is kept in the file SCREENSHOT as it was then.
log_shows_the_download() {
  local shown=0
  # The log's text: inside its frame, left of its scroll bar.
  local x=$(($1 + 16 + 3)) y=$(($2 + 312 + 3)) width=$((395 - 6 - 17)) height=$((217 - 6))
  for _ in $(seq 300); do
    shown=$(text_lines $x $y $width $height)
    grep -q 'plx\.exe' "$3/servers/nginx/access.log" 2>/dev/null &&
      fail "plx.exe was sent in full before the log showed its second line as its last (it shows $shown lines now)"
    if [ "$shown" -eq 2 ]; then
      mkdir -p "$(dirname "$4")"
      /usr/bin/import -silent -window root -crop "429x561+$1+$2" +repage "$4"
      echo "screenshot: $4"
      return 0
    fi
    sleep 0.2
  done
  fail "the log showed $shown lines of text during the download, not 2"
}
