# What the end-to-end scripts share: a work folder kept on failure, the
# program started and stopped in the private X session, and waiting for a
# press's picture to settle. Source it after setting program, checker and keep
# (the folder that keeps a failed run's screenshots and logs, or empty).

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../scripts/xsession.sh
source "$here/../../scripts/xsession.sh"

# Client coordinates of the controls in the top row (designed at 96 dpi).
exit_button=(37 12)
go_button=(117 12)
n_edit=(236 12)
r_edit=(368 12)
button_height=25

work=$(mktemp -d)
app_pid=""
wid=""
e2e_finish() {
    local status=$?
    xs_stop
    if [ "$status" -ne 0 ] && [ -n "$keep" ]; then
        rm -rf "$keep" && cp -r "$work" "$keep" && echo "screenshots and logs kept in $keep" >&2
    fi
    rm -rf "$work"
    exit "$status"
}
trap e2e_finish EXIT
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

# start_app [VAR=VALUE ...]: starts the program with these environment
# variables added, waits for its window and activates it (sets app_pid, wid).
start_app() {
    # In a sanitizer build, leak reports from the system libraries the X11
    # platform plugin loads would fail the run at exit.
    env "$@" LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
        QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
    app_pid=$!
    xs_track "$app_pid"
    wid=$(xs_find_window "No Correlation" 30)
    [ -n "$wid" ] || fail "no window named \"No Correlation\" within 30 s"
    timeout 10 xdotool windowactivate --sync "$wid" || fail "cannot activate the window"
    xs_geometry "$wid"
}

# app_gone SECONDS: succeeds once the program has ended, within SECONDS
# (tenths allowed: 0.5).
app_gone() { xs_wait_gone "$app_pid" "$1"; }

# app_ended_ok SECONDS MESSAGE: the program ends within SECONDS, with status 0;
# fails with MESSAGE if it still runs then.
app_ended_ok() {
    app_gone "$1" || fail "$2"
    local status=0
    wait "$app_pid" || status=$?
    xs_untrack "$app_pid"
    app_pid=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# stop_app: ends the program if it still runs.
stop_app() {
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null
        app_gone 10 || kill -9 "$app_pid" 2>/dev/null
    fi
    wait "$app_pid" 2>/dev/null
    xs_untrack "$app_pid"
    app_pid=""
}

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
    local deadline=$((SECONDS + 120))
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
    fail "the picture did not settle within 120 s (last screenshot $last)"
}

# check_press IMAGE N R PRESS: the picture is that of the given press.
check_press() {
    "$checker" press "$1" "$XS_LEFT" "$XS_TOP" "$XS_WIDTH" "$XS_HEIGHT" "$2" "$3" "$4"
}
