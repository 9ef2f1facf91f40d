#!/usr/bin/env bash
# The about box and Quick Support's message box in the real window: the box opened from the Help
# menu at 352 x 379, its link purple under the mouse and blue once a logo was clicked, the click
# handed to the shell; then "File Not Found" when the remote-support program is missing, closed
# by its OK button. Screenshots of both boxes are kept.
# about_window_test.sh UPDATER WM_CLOSE POINTER_SHAPE ARTIFACTS_DIR
set -euo pipefail

updater=$1
wm_close=$2
pointer_shape=$3
artifacts=$4
source "$(dirname "$0")/../../support/xvfb_lib.sh"
start_test

prefix="$work/prefix"
mkdir -p "$prefix" "$work/here"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n"SMTPHost"="127.0.0.1"\r\n' >"$prefix/hkcu.reg"
# The remote-support program lies beside nothing: the current folder holds none.
# A crash report would go to a mail server on a closed loopback port, never to port 25.
(cd "$work/here" && exec env VORL_PREFIX="$prefix" VORL_SMTP_PORT="$(closed_port)" COMPUTERNAME=WORKSTATION7 "$updater") \
  >"$work/updater.out" 2>&1 &
updater_pid=$!
window=$(find_window)

# count_colour WINDOW X Y W H COLOUR: how many pixels of that colour the area shows.
count_colour() {
  xwd -silent -id "$1" | /usr/bin/convert xwd:- -crop "$4x$5+$2+$3" +repage -fill black +opaque "$6" \
    -fill white -opaque "$6" -format '%[fx:round(mean*w*h)]' info:
}

# bluish WINDOW X Y W H: how many pixels of the area are clearly more blue than red.
bluish() {
  xwd -silent -id "$1" | /usr/bin/convert xwd:- -crop "$4x$5+$2+$3" +repage -fx 'b-r>0.15' \
    -format '%[fx:round(mean*w*h)]' info:
}

# The PLX logo (219, 5 in the panel at 16, 94, below the menu bar) is drawn whole: its right
# border, the picture's column 30, is there.
logo_x=$((16 + 219)) logo_y=$((20 + 94 + 5))
border=$(bluish "$window" $((logo_x + 30)) $((logo_y + 4)) 1 24)
[ "$border" -ge 20 ] || fail "the PLX logo's right edge is cut off ($border of 24 pixels)"

# The pointer over the main window's background (between the progress bar and the log) at first.
background_x=300 background_y=$((20 + 304))
xdotool mousemove --window "$window" $background_x $background_y
sleep 0.3
arrow=$("$pointer_shape") || fail "no pointer shape"

# Help, About...: the menu opens on Alt+H, "&About..." takes its key.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" alt+h
sleep 0.3
xdotool key a
about=$(timeout 30 xdotool search --sync --name '^About vorl Updater$' | head -n1) || fail "no about box"
eval "$(xdotool getwindowgeometry --shell "$about")"
[ "$WIDTH" = 352 ] && [ "$HEIGHT" = 379 ] || fail "the about box is ${WIDTH}x${HEIGHT}, not 352x379"
screenshot "$about" "$artifacts/about_box.png"

# The link lies at 149, 102 on the panel at 7, 8; purple under the mouse.
link_x=$((7 + 149)) link_y=$((8 + 102))
xdotool mousemove --window "$about" $((link_x + 20)) $((link_y + 6))
purple() { [ "$(count_colour "$about" $link_x $link_y 120 14 '#800080')" -gt 20 ]; }
wait_for 50 purple || fail "the link is not purple under the mouse"

# The mouse onto the IBObjects logo (12, 277, 120 x 40) turns the pointer into the hand; a click
# there opens its site, and the link then rests in the visited blue.
xdotool mousemove --window "$about" $((7 + 12 + 60)) $((8 + 277 + 20))
not_the_arrow() { [ "$("$pointer_shape")" != "$arrow" ]; }
wait_for 50 not_the_arrow || fail "the pointer over the logo is still the arrow"
xdotool click 1
opened() { grep -q $'^open\thttp://www.ibobjects.example\t\t\t1$' "$prefix/shell.log" 2>/dev/null; }
wait_for 50 opened || fail "the click on the logo reached no shell: $(cat "$prefix/shell.log" 2>/dev/null)"
hand=$("$pointer_shape")
xdotool mousemove --window "$about" 3 3
blue() { [ "$(count_colour "$about" $link_x $link_y 120 14 '#0000FF')" -gt 20 ]; }
wait_for 50 blue || fail "the link is not blue after a click"

# OK at 135, 347 (75 x 25) closes the box.
xdotool mousemove --window "$about" $((135 + 37)) $((347 + 12)) click 1
gone() { ! xdotool search --name '^About vorl Updater$' >/dev/null 2>&1 || \
  ! xdotool search --onlyvisible --name '^About vorl Updater$' >/dev/null 2>&1; }
wait_for 50 gone || fail "OK did not close the about box"

# Nothing sets the cursor back: over the main window it stays the hand.
xdotool mousemove --window "$window" $background_x $background_y
the_hand() { [ "$("$pointer_shape")" = "$hand" ]; }
sleep 0.3
wait_for 20 the_hand || fail "the hand did not stay over the main window ($arrow / $hand / $("$pointer_shape"))"
# An edit box sets its own pointer as the mouse passes; the hand holds all the same.
xdotool mousemove --window "$window" 200 $((20 + 40))
sleep 0.2
xdotool mousemove --window "$window" $background_x $background_y
sleep 0.3
wait_for 20 the_hand || fail "an edit box took the hand away"

# Help, Quick Support (the second item): the program is missing.
xdotool key --window "$window" alt+h
sleep 0.3
xdotool key Down Down Return
box=$(timeout 30 xdotool search --sync --onlyvisible --name '^File Not Found$' | head -n1) || fail "no File Not Found box"
screenshot "$box" "$artifacts/quick_support_not_found.png"
# Its one button, OK (74 x 23), stands 16 from the right edge and 10 above the bottom one.
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove --window "$box" $((WIDTH - 16 - 37)) $((HEIGHT - 10 - 12)) click 1
box_gone() { ! xdotool search --onlyvisible --name '^File Not Found$' >/dev/null 2>&1; }
wait_for 50 box_gone || fail "OK did not close the message box"
! grep -q TeamViewer "$prefix/shell.log" || fail "a missing program was started"

close_window "$wm_close" "$window"
echo "1 passed, 0 failed"
