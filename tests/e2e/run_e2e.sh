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
# shellcheck source=e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

N=40
R=0.7

step "starting Xvfb and openbox"
xs_start "$work"
echo "display $DISPLAY"

step "starting the program"
start_app
echo "window $wid, client ${XS_WIDTH}x${XS_HEIGHT}"

step "first press with N = $N, R = $R"
xs_shot "$work/start.png" || fail "screenshot failed"
xs_replace_text "$wid" "${n_edit[@]}" "$N"
xs_replace_text "$wid" "${r_edit[@]}" "$R"
xs_click "$wid" "${go_button[@]}"
wait_drawn "$work/press1.png"
echo "client at ($XS_LEFT, $XS_TOP), ${XS_WIDTH}x${XS_HEIGHT}"
check_press "$work/press1.png" "$N" "$R" 1 || fail "the first press's picture is wrong"

step "the checker tells the first press from the second"
check_press "$work/press1.png" "$N" "$R" 2 >"$work/negative.log"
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
check_press "$work/press2.png" "$N" "$R" 2 || fail "the second press's picture is wrong"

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
app_ended_ok 10 "the program still runs 10 s after Exit"

echo "end-to-end: all steps passed"
