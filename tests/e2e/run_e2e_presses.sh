#!/usr/bin/env bash
# The main window's extras under a real X server and window manager, reached
# as a user reaches them:
# - after the default press, the client area's menu (right button) saves the
#   press's five points as CSV, as the core writes them;
# - Ctrl+C with the focus on GO puts a PNG on the clipboard whose pixels are
#   those of a screenshot of the client area;
# - after three presses the menu, opened from the keyboard (Shift+F10), opens
#   the Presses window, whose "Save as CSV…" (Tab, Space) saves three rows;
# - Exit ends the program with the Presses window open.
# Files are saved without a dialog into a folder of the test's
# (PVORBEL_TEST_SAVE_DIR).
#
# With SHOTS_DIR given, also takes the screenshots a user's first look
# would: the menu open, and the Presses window after ten presses of N = 50,
# R = 0.5.
#
#   run_e2e_presses.sh PROGRAM CHECKER [KEEP_DIR [SHOTS_DIR]]
set -uo pipefail

program=$1
checker=$2
keep=${3:-}
shots=${4:-}
# shellcheck source=e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

saved="$work/saved"
mkdir -p "$saved"

# wait_file PATH: waits up to 20 s for the file to exist (saves are renamed
# into place whole).
wait_file() {
    local i
    for ((i = 0; i < 200; i++)); do
        [ -f "$1" ] && return 0
        sleep 0.1
    done
    fail "no file $1 within 20 s"
}

# wait_changed BEFORE OUT: waits until the screen differs from BEFORE and
# then stays the same over two screenshots; saves it as OUT.
wait_changed() {
    local before=$1 out=$2 last="" k
    for ((k = 0; k < 60; k++)); do
        xs_shot "$work/chg-$k.png" || fail "screenshot failed"
        if ! screen_same "$before" "$work/chg-$k.png"; then
            if [ -n "$last" ] && screen_same "$last" "$work/chg-$k.png"; then
                cp "$work/chg-$k.png" "$out"
                return 0
            fi
            last="$work/chg-$k.png"
        fi
        sleep 0.2
    done
    fail "the screen did not change"
}

# click_go: clicks GO (xs_click's --sync waits long when the pointer is
# there already).
click_go() {
    xdotool mousemove --window "$wid" "${go_button[@]}" click 1
}

# crop IMAGE LEFT TOP WIDTH HEIGHT OUT
crop() { convert "$1" -crop "${4}x${5}+${2}+${3}" +repage "$6"; }

step "starting Xvfb and openbox"
xs_start "$work"
start_app PVORBEL_TEST_SAVE_DIR="$saved"

step "the default press"
xs_click "$wid" "${go_button[@]}"
wait_drawn "$work/press1.png"
check_press "$work/press1.png" 5 0.0 1 || fail "the default press's picture is wrong"

step "the menu's \"Save sample as CSV…\" saves the five points"
xdotool mousemove --window "$wid" 300 200 click 3
wait_changed "$work/press1.png" "$work/menu.png"
# The third item: Down from no item selected, twice more, Return.
xdotool key --clearmodifiers Down Down Down Return
wait_file "$saved/pvorbel-sample-1.csv"
[ "$(head -n1 "$saved/pvorbel-sample-1.csv")" = "x,y" ] || fail "no x,y header"
[ "$(wc -l <"$saved/pvorbel-sample-1.csv")" -eq 6 ] || fail "not six lines"
"$checker" sample "$saved/pvorbel-sample-1.csv" 5 0.0 1 || fail "the sample is not the press's"
sleep 0.3
xs_shot "$work/after-menu.png" || fail "screenshot failed"
plot_same "$work/press1.png" "$work/after-menu.png" || fail "the menu left a mark on the picture"

step "Ctrl+C on GO puts the client area on the clipboard as a PNG"
xdotool key --clearmodifiers ctrl+c
targets=""
for ((i = 0; i < 50; i++)); do
    targets=$(timeout 5 xclip -selection clipboard -t TARGETS -o 2>/dev/null) &&
        grep -qx "image/png" <<<"$targets" && break
    sleep 0.1
done
grep -qx "image/png" <<<"$targets" || fail "no image/png on the clipboard (targets: $targets)"
timeout 10 xclip -selection clipboard -t image/png -o >"$work/clip.png" || fail "cannot read it"
xs_shot "$work/screen.png" || fail "screenshot failed"
xs_geometry "$wid"
size=$(identify -format '%wx%h' "$work/clip.png") || fail "the clipboard's PNG does not read"
[ "$size" = "${XS_WIDTH}x${XS_HEIGHT}" ] || fail "PNG of $size, client area ${XS_WIDTH}x${XS_HEIGHT}"
"$checker" at "$work/screen.png" "$work/clip.png" "$XS_LEFT" "$XS_TOP" ||
    fail "the PNG's pixels are not the screen's"

step "after three presses, Shift+F10 and \"Presses…\" list three rows"
click_go
wait_drawn "$work/press2.png" "$work/press1.png"
click_go
wait_drawn "$work/press3.png" "$work/press2.png"
xdotool key --clearmodifiers shift+F10
wait_changed "$work/press3.png" "$work/menu-keys.png"
xdotool key --clearmodifiers Down Down Down Down Return
presses=$(xs_find_window "Presses" 20)
[ -n "$presses" ] || fail "no window named \"Presses\" within 20 s"
timeout 10 xdotool windowactivate --sync "$presses" || fail "cannot activate the Presses window"
sleep 0.3
xdotool key --clearmodifiers Tab space
wait_file "$saved/pvorbel-presses.csv"
[ "$(head -n1 "$saved/pvorbel-presses.csv")" = "press,N,R,r,a,b" ] || fail "no header"
rows=$(tail -n +2 "$saved/pvorbel-presses.csv" | cut -d, -f1-2 | tr '\n' ' ')
[ "$rows" = "1,5 2,5 3,5 " ] || fail "rows: $rows"

if [ -n "$shots" ]; then
    step "screenshots: the menu, and the Presses window after ten presses of N = 50, R = 0.5"
    mkdir -p "$shots"
    timeout 10 xdotool windowactivate --sync "$wid" || fail "cannot activate the window"
    xs_geometry "$wid"
    crop "$work/menu.png" "$XS_LEFT" "$XS_TOP" 700 420 "$shots/menu.png"
    xs_replace_text "$wid" "${n_edit[@]}" 50
    xs_replace_text "$wid" "${r_edit[@]}" 0.5
    cp "$work/press3.png" "$work/ten-0.png"
    for k in 1 2 3 4 5 6 7 8 9 10; do
        click_go
        wait_drawn "$work/ten-$k.png" "$work/ten-$((k - 1)).png"
    done
    timeout 10 xdotool windowactivate --sync "$presses" || fail "cannot activate the Presses window"
    sleep 0.5
    timeout 20 import -window "$presses" "$shots/presses-window.png" || fail "screenshot failed"
    cp "$work/ten-10.png" "$shots/main-after-ten.png"
fi

step "Exit ends the program, the Presses window with it"
timeout 10 xdotool windowactivate --sync "$wid" || fail "cannot activate the window"
xs_click "$wid" "${exit_button[@]}"
app_ended_ok 10 "the program still runs 10 s after Exit"

echo "end-to-end: all steps passed"
