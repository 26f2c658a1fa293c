#!/usr/bin/env bash
# The main window under a real X server and window manager, as its users meet
# it; each step starts the program afresh:
# - Enter on the focused GO button presses it;
# - the error box of the first press, the one that maximizes the window, is
#   centred over the window, start after start;
# - in a locale with a decimal comma the first press reads the initial R;
# - clicks, Space and Return on GO early, midway and late in a long press, the
#   first of a session and a later one, do nothing: each picture is that of
#   the one press (input that may have met the press's end, which rightly
#   starts another, is not counted);
# - every way of closing during a long press (Exit, Alt+F4, a close request
#   to the window manager, the window destroyed by another client) ends the
#   program within a second, with exit status 0;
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

# A press long enough to send input into: some 3 s here. The sanitizer build's
# tests ask for fewer points, which it draws about as slowly.
LONG_N=${PVORBEL_E2E_LONG_N:-10000000}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# line_drawn IMAGE: the least-squares line shows in the window's plot area.
line_drawn() {
    "$checker" line "$1" "$XS_LEFT" $((XS_TOP + button_height)) "$XS_WIDTH" \
        $((XS_HEIGHT - button_height))
}

# wait_line START: waits until the press's line shows; prints the
# milliseconds from START until a screenshot had shown it. The screenshots are
# BMP, which take little of the processor the press runs on.
wait_line() {
    local start=$1 shot="$work/line-poll.bmp" deadline=$((SECONDS + 120))
    while ((SECONDS < deadline)); do
        xs_shot "$shot" || fail "screenshot failed"
        xs_geometry "$wid" || fail "the window is gone"
        if ((XS_WIDTH > 529)) && line_drawn "$shot"; then
            echo $(($(now_ms) - start))
            return 0
        fi
        sleep 0.25
    done
    fail "no line within 120 s"
}

# drawing_of PARTIAL FULL: PARTIAL shows the press whose picture is FULL while
# it drew its markers (not another press, and not yet its line).
drawing_of() {
    "$checker" within "$1" "$2" "$XS_LEFT" $((XS_TOP + button_height)) "$XS_WIDTH" \
        $((XS_HEIGHT - button_height))
}

# click_go: clicks GO. Not xs_click: xdotool's mousemove --sync waits some
# 15 s when the pointer is there already, as it is from one press to the next.
click_go() {
    xdotool mousemove --window "$wid" "${go_button[@]}" click 1
}

# wait_maximized: waits until the window is larger than designed.
wait_maximized() {
    local i
    for ((i = 0; i < 200; i++)); do
        xs_geometry "$wid" && ((XS_WIDTH > 529)) && return 0
        sleep 0.05
    done
    fail "the window was not maximized within 10 s"
}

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

step "clicks, Space and Return on GO during a press do nothing"
# The pictures of a first and a second press left alone, and roughly how long
# each takes until its line shows.
start_app
xs_replace_text "$wid" "${n_edit[@]}" "$LONG_N"
previous=""
for press in 1 2; do
    clicked=$(now_ms)
    click_go
    sleep 0.5 # the last press's line goes with the new press's first progress
    took[press]=$(wait_line "$clicked") || fail "press $press alone drew no line"
    wait_drawn "$work/alone-$press.png" ${previous:+"$previous"}
    previous="$work/alone-$press.png"
    echo "press $press alone: its line shows after some ${took[press]} ms"
done
stop_app
# One start for each moment, its first press and a later one each getting
# three clicks, Space and Return on GO at that moment. The input counts only
# when a screenshot begun 0.1 s after it was sent still shows the same press
# drawing its markers; input that meets the press's end starts another press
# rightly.
counted=0
for moment in early:10 midway:40 late:65; do
    name=${moment%%:*}
    start_app
    xs_replace_text "$wid" "${n_edit[@]}" "$LONG_N"
    previous=""
    for press in 1 2; do
        at=$((took[press] * ${moment#*:} / 100))
        clicked=$(now_ms)
        click_go
        delay=$((clicked + at - $(now_ms)))
        ((delay > 0)) && sleep "$(awk -v ms="$delay" 'BEGIN { print ms / 1000 }')"
        # On GO where the maximize has put it.
        xdotool mousemove --window "$wid" "${go_button[@]}" \
            click --repeat 3 --delay 30 1 key --clearmodifiers space Return
        sent=$(($(now_ms) - clicked))
        sleep 0.1
        xs_shot "$work/$name-$press-during.png" || fail "screenshot failed"
        # The quickest press so far sets the later moments: a busy machine
        # draws at another speed than it did a minute ago.
        shown=$(wait_line "$clicked") || fail "$name in press $press: no line"
        ((shown < took[press])) && took[press]=$shown
        wait_drawn "$work/$name-$press.png" ${previous:+"$previous"}
        previous="$work/$name-$press.png"
        if ! drawing_of "$work/$name-$press-during.png" "$work/alone-$press.png" >/dev/null; then
            echo "$name, press $press: input sent by $sent ms after GO; not counted, the press" \
                "was no longer drawing 0.1 s later"
            # What follows is no longer a later press of the same picture.
            break
        fi
        echo "$name, press $press: input sent by $sent ms after GO, inside the press"
        plot_same "$work/alone-$press.png" "$work/$name-$press.png" ||
            fail "$name in press $press: the input on GO changed the picture"
        counted=$((counted + 1))
    done
    stop_app
done
((counted >= 4)) || fail "only $counted runs sent their input inside a press"
# Two presses in a row make another picture: the comparisons above can fail.
plot_same "$work/alone-1.png" "$work/alone-2.png" >/dev/null &&
    fail "the first and the second press drew the same picture"

step "every way of closing during a press ends the program within a second"
for way in exit altf4 wmclose destroy; do
    start_app
    xs_replace_text "$wid" "${n_edit[@]}" "$LONG_N"
    xs_click "$wid" "${go_button[@]}"
    wait_maximized
    sleep 0.5
    kill -0 "$app_pid" 2>/dev/null || fail "$way: the program ended before the request"
    case $way in
    exit) xs_click "$wid" "${exit_button[@]}" ;;
    altf4) xdotool key --clearmodifiers alt+F4 ;; # openbox closes the active window
    wmclose) xs_request_close "$wid" ;;
    destroy) xdotool windowclose "$wid" ;;
    esac
    requested=$(now_ms)
    app_ended_ok 1 "$way: the program still runs a second after the request during a press"
    echo "$way: the program ended $(($(now_ms) - requested)) ms after the request"
done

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
