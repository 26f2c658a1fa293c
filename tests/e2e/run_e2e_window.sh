#!/usr/bin/env bash
# The main window under a real X server and window manager, as its users meet
# it; each step starts the program afresh:
# - Enter on the focused GO button presses it;
# - the error box of the first press, the one that maximizes the window, is
#   centred over the window, start after start;
# - in a locale with a decimal comma the first press reads the initial R;
# - clicks and keys made during a long press are dropped, not replayed: the
#   picture is that of one press, and two presses make another picture;
# - a close request during a long press ends the program within a second;
# - after other programs have unmapped, minimized and shrunk the window, GO
#   maximizes it again;
# - a window destroyed by another X client ends the program.
#
#   run_e2e_window.sh PROGRAM CHECKER [KEEP_DIR]
set -uo pipefail

program=$1
checker=$2
keep=${3:-}
# shellcheck source=e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

# A press long enough to click into: some 0.5 s here, longer under the
# sanitizers.
LONG_N=3000000

# centre_of WINDOW: prints the centre of the window's client area.
centre_of() {
    xs_geometry "$1" || return 1
    echo "$((XS_LEFT + XS_WIDTH / 2)) $((XS_TOP + XS_HEIGHT / 2))"
}

step "starting Xvfb and openbox"
xs_start "$work"

step "Enter on the focused GO button presses it"
start_app
xdotool key --clearmodifiers Tab Tab Return # Exit, N, GO
wait_drawn "$work/enter.png"
check_press "$work/enter.png" 5 0.0 1 || fail "Enter on GO did not make the first press"
stop_app

step "the first press's error box is centred over the window, start after start"
for start in 1 2 3 4 5; do
    start_app
    xs_replace_text "$wid" "${n_edit[@]}" "abc"
    xs_click "$wid" "${go_button[@]}"
    box=$(xs_find_window "Pvorbel" 20)
    [ -n "$box" ] || fail "start $start: no message box named \"Pvorbel\" within 20 s"
    sleep 0.2
    read -r bx by < <(centre_of "$box") || fail "start $start: the box is gone"
    read -r wx wy < <(centre_of "$wid") || fail "start $start: the window is gone"
    echo "start $start: box centred at ($bx, $by), window at ($wx, $wy)"
    # Qt puts a box a little above the middle; a box placed by the window's
    # old place lies hundreds of pixels off.
    if ((bx - wx > 60 || wx - bx > 60 || by - wy > 60 || wy - by > 60)); then
        xs_shot "$work/box-$start.png"
        fail "start $start: the box is not centred over the window"
    fi
    stop_app
done

step "a decimal-comma locale reads the initial R on the first press"
start_app LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8
xs_click "$wid" "${go_button[@]}"
wait_drawn "$work/comma.png"
[ -z "$(xdotool search --onlyvisible --name '^Pvorbel$' 2>/dev/null)" ] ||
    fail "the first press in a comma locale showed an error box"
check_press "$work/comma.png" 5 0.0 1 || fail "the first press in a comma locale is wrong"
stop_app

step "input made during a long press is dropped"
# One press, left alone.
start_app
xs_replace_text "$wid" "${n_edit[@]}" "$LONG_N"
xs_click "$wid" "${go_button[@]}"
wait_drawn "$work/one.png"
stop_app
# The same press with five clicks on GO and two keys pressed while it runs.
start_app
xs_replace_text "$wid" "${n_edit[@]}" "$LONG_N"
xdotool mousemove --sync --window "$wid" "${go_button[@]}" click 1 click --repeat 5 --delay 30 1 \
    key --clearmodifiers space Return
wait_drawn "$work/clicked.png"
xs_geometry "$wid"
plot_same "$work/one.png" "$work/clicked.png" ||
    fail "clicks or keys made during the press were replayed as presses"
# Two presses in a row make another picture: the comparison above can fail.
xs_click "$wid" "${go_button[@]}"
wait_drawn "$work/two.png" "$work/clicked.png"
stop_app

step "a close request during a long press ends the program within a second"
start_app
xs_replace_text "$wid" "${n_edit[@]}" 10000000
xs_click "$wid" "${go_button[@]}"
for ((i = 0; i < 100; i++)); do
    xs_geometry "$wid" && ((XS_WIDTH > 529)) && break
    sleep 0.05
done
sleep 0.3
kill -0 "$app_pid" 2>/dev/null || fail "the program ended before the close request"
xdotool key --clearmodifiers alt+F4 # openbox: close the active window
app_ended_ok 1 "the program still runs a second after Alt+F4 during a press"

step "GO maximizes a window others unmapped, minimized and shrank"
start_app
xdotool key --clearmodifiers Tab Tab # the focus on GO
for action in unmap map unmap map minimize activate size unmap map minimize unmap map; do
    if [ "$action" = size ]; then
        xdotool windowsize "$wid" 1 1
    else
        xdotool "window$action" "$wid"
    fi
    sleep 0.2
done
xs_geometry "$wid"
echo "left at ${XS_WIDTH}x${XS_HEIGHT}"
timeout 10 xdotool windowactivate --sync "$wid" || fail "cannot activate the window"
xdotool key --clearmodifiers space
wait_drawn "$work/restored.png"
xs_geometry "$wid"
((XS_WIDTH >= 1280 && XS_HEIGHT >= 800)) || fail "GO left the window at ${XS_WIDTH}x${XS_HEIGHT}"
check_press "$work/restored.png" 5 0.0 1 || fail "the press after the sequence is wrong"
stop_app

step "a window destroyed by another client ends the program"
start_app
xdotool windowclose "$wid"
app_gone 5 || fail "the program still runs 5 s after its window was destroyed"
stop_app

echo "end-to-end (window): all steps passed"
