#!/usr/bin/env bash
# Drives the real program in a private X server as a user would: types N and
# R, presses GO, and checks the screenshots against the core's numbers; then
# presses again, then provokes the invalid-R message box.
#
#   run_e2e.sh PROGRAM CHECKER [KEEP_DIR]
#
# Screenshots and logs go to a temporary folder, kept in KEEP_DIR (if given)
# when a step fails.
set -uo pipefail

program=$1
checker=$2
keep=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/xsession.sh
source "$here/../../scripts/xsession.sh"

N=40
R=0.7

work=$(mktemp -d)
app_pid=""
finish() {
    local status=$?
    xs_stop
    if [ "$status" -ne 0 ] && [ -n "$keep" ]; then
        rm -rf "$keep" && cp -r "$work" "$keep" && echo "screenshots and logs kept in $keep" >&2
    fi
    rm -rf "$work"
    exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

fail() {
    echo "FAIL: $*" >&2
    if [ -f "$work/program.log" ]; then
        echo "--- program output" >&2
        cat "$work/program.log" >&2
    fi
    exit 1
}
step() { echo "== $*"; }

# Client coordinates of the controls in the top row (designed at 96 dpi).
exit_button=(37 12)
go_button=(117 12)
n_edit=(236 12)
r_edit=(368 12)
button_height=25

screen_same() { "$checker" same "$1" "$2" 0 0 1280 900 >/dev/null; }
plot_same() {
    "$checker" same "$1" "$2" "$XS_LEFT" $((XS_TOP + button_height)) \
        "$XS_WIDTH" $((XS_HEIGHT - button_height))
}

# wait_drawn OUT [BEFORE]: waits until the window is maximized, its plot area
# differs from BEFORE (when given) and the screen has stopped changing over
# three screenshots in a row; saves the last one as OUT.
wait_drawn() {
    local out=$1 before=${2:-} k=0 last="" stable=0
    local deadline=$((SECONDS + 60))
    while ((SECONDS < deadline)); do
        k=$((k + 1))
        local shot="$work/poll-$k.png"
        xs_shot "$shot" || fail "screenshot failed"
        xs_geometry "$wid" || fail "the window is gone"
        if ((XS_WIDTH > 529 && XS_HEIGHT > 201)) &&
            { [ -z "$before" ] || ! plot_same "$before" "$shot" >/dev/null; }; then
            if [ -n "$last" ] && screen_same "$last" "$shot"; then
                stable=$((stable + 1))
            else
                stable=0
            fi
            last=$shot
            if ((stable >= 2)); then
                cp "$shot" "$out"
                rm -f "$work"/poll-*.png
                return 0
            fi
        fi
        sleep 0.3
    done
    fail "the picture did not settle within 60 s (last screenshot $last)"
}

# check_press IMAGE PRESS: the picture is that of the given press.
check_press() {
    "$checker" press "$1" "$XS_LEFT" "$XS_TOP" "$XS_WIDTH" "$XS_HEIGHT" "$N" "$R" "$2"
}

step "starting Xvfb and openbox"
xs_start "$work"
echo "display $DISPLAY"

step "starting the program"
# In a sanitizer build, leak reports from the system libraries the X11
# platform plugin loads would fail the run at exit.
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
app_pid=$!
xs_track "$app_pid"
wid=$(xs_find_window "No Correlation" 30)
[ -n "$wid" ] || fail "no window named \"No Correlation\" within 30 s"
timeout 10 xdotool windowactivate --sync "$wid" || fail "cannot activate the window"
xs_geometry "$wid"
echo "window $wid, client ${XS_WIDTH}x${XS_HEIGHT}"

step "first press with N = $N, R = $R"
xs_shot "$work/start.png" || fail "screenshot failed"
xs_replace_text "$wid" "${n_edit[@]}" "$N"
xs_replace_text "$wid" "${r_edit[@]}" "$R"
xs_click "$wid" "${go_button[@]}"
wait_drawn "$work/press1.png"
echo "client at ($XS_LEFT, $XS_TOP), ${XS_WIDTH}x${XS_HEIGHT}"
check_press "$work/press1.png" 1 || fail "the first press's picture is wrong"

step "the checker tells the first press from the second"
check_press "$work/press1.png" 2 >"$work/negative.log"
status=$?
[ "$status" -eq 1 ] || fail "checker accepted press 1 as press 2 (exit $status)"

step "the checker finds the picture one row lower wrong"
"$checker" press "$work/press1.png" "$XS_LEFT" $((XS_TOP + 1)) "$XS_WIDTH" $((XS_HEIGHT - 1)) \
    "$N" "$R" 1 >"$work/negative-shifted.log"
status=$?
[ "$status" -eq 1 ] || fail "checker accepted the picture shifted by one row (exit $status)"

step "second press, same input"
xs_click "$wid" "${go_button[@]}"
wait_drawn "$work/press2.png" "$work/press1.png"
check_press "$work/press2.png" 2 || fail "the second press's picture is wrong"

step "R = 1.5 shows the error box and leaves the picture alone"
xs_replace_text "$wid" "${r_edit[@]}" "1.5"
xs_click "$wid" "${go_button[@]}"
box=$(xs_find_window "Pvorbel" 20)
[ -n "$box" ] || fail "no message box named \"Pvorbel\" within 20 s"
xs_shot "$work/errorbox.png"
timeout 10 xdotool windowactivate --sync "$box" || fail "cannot activate the message box"
xdotool key --clearmodifiers Return
xs_window_gone "Pvorbel" 10 || fail "the message box did not close on Return"
# The box covered part of the plot area: the window must repaint it as it was.
sleep 0.5
xs_shot "$work/after-error.png" || fail "screenshot failed"
xs_geometry "$wid"
plot_same "$work/press2.png" "$work/after-error.png" ||
    fail "the plot area changed after the rejected press"

step "Exit ends the program"
xs_click "$wid" "${exit_button[@]}"
for ((i = 0; i < 100; i++)); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program still runs 10 s after Exit"
wait "$app_pid"
status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"

echo "end-to-end: all steps passed"
