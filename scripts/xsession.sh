# A private X session for driving the program: Xvfb on a display number the
# server picks itself, openbox so that maximizing works, and helpers to click,
# type and take screenshots. Source it; call xs_stop from an EXIT trap. Safe
# under set -e.
#
# Every wait is bounded: a hung program or server fails the caller instead of
# hanging it.

XS_PIDS=()
XS_DIR=""

xs_die() {
    echo "error: $*" >&2
    exit 1
}

# xs_start DIR: DIR holds the server's and the window manager's logs.
xs_start() {
    XS_DIR=$1
    mkdir -p "$XS_DIR/runtime" "$XS_DIR/config" "$XS_DIR/cache"
    chmod 700 "$XS_DIR/runtime"
    export XDG_RUNTIME_DIR="$XS_DIR/runtime" XDG_CONFIG_HOME="$XS_DIR/config" \
        XDG_CACHE_HOME="$XS_DIR/cache"
    unset WAYLAND_DISPLAY

    # -displayfd: the server takes the first free display and writes its number.
    local fdfile="$XS_DIR/displayfd"
    : >"$fdfile"
    Xvfb -displayfd 3 -screen 0 1280x900x24 -dpi 96 -nolisten tcp -noreset \
        3>"$fdfile" >"$XS_DIR/xvfb.log" 2>&1 &
    XS_PIDS+=($!)
    local i
    for ((i = 0; i < 100; i++)); do
        if [ -s "$fdfile" ] && grep -q '^[0-9][0-9]*$' "$fdfile"; then break; fi
        kill -0 "${XS_PIDS[0]}" 2>/dev/null || xs_die "Xvfb did not start: $(cat "$XS_DIR/xvfb.log")"
        sleep 0.1
    done
    [ -s "$fdfile" ] || xs_die "Xvfb did not report its display"
    export DISPLAY=":$(head -n1 "$fdfile")"
    for ((i = 0; i < 100; i++)); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
    xdpyinfo >/dev/null 2>&1 || xs_die "display $DISPLAY does not answer"

    openbox --sm-disable >"$XS_DIR/openbox.log" 2>&1 &
    XS_PIDS+=($!)
    for ((i = 0; i < 100; i++)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    xs_die "openbox did not start: $(cat "$XS_DIR/openbox.log")"
}

# xs_track PID: the process is ended by xs_stop if it is still running.
xs_track() { XS_PIDS+=("$1"); }

# xs_untrack PID: xs_stop leaves the process alone. For a process that has
# ended: its id may be another process's by the time xs_stop runs.
xs_untrack() {
    local kept=() pid
    for pid in "${XS_PIDS[@]}"; do
        [ "$pid" = "$1" ] || kept+=("$pid")
    done
    XS_PIDS=("${kept[@]}")
}

# xs_wait_gone PID SECONDS: succeeds once the process has ended, within
# SECONDS (tenths allowed: 0.5).
xs_wait_gone() {
    local deadline
    deadline=$(($(date +%s%N) + $(awk -v s="$2" 'BEGIN { printf "%d", s * 1e9 }')))
    while (($(date +%s%N) < deadline)); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.02
    done
    kill -0 "$1" 2>/dev/null && return 1
    return 0
}

# Ends the tracked processes, newest first, each by its own id.
xs_stop() {
    local i pid
    for ((i = ${#XS_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${XS_PIDS[i]}
        kill -0 "$pid" 2>/dev/null || continue
        kill "$pid" 2>/dev/null || true
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    XS_PIDS=()
}

# xs_find_window TITLE SECONDS: prints the id of the visible window with
# exactly that title, waiting for it at most SECONDS.
xs_find_window() {
    timeout "$2" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n1
}

# xs_window_gone TITLE SECONDS: succeeds once no visible window has the title.
xs_window_gone() {
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# xs_geometry WINDOW: sets XS_LEFT XS_TOP XS_WIDTH XS_HEIGHT to the window's
# client area on the screen.
xs_geometry() {
    local info
    info=$(xwininfo -id "$1") || return 1
    XS_LEFT=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    XS_TOP=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    XS_WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
    XS_HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# xs_click WINDOW X Y: a left click at client coordinates. The pointer goes to
# the screen's corner first: mousemove --sync waits until the pointer has moved,
# which takes xdotool some 15 s when it is at the place already, as it is when
# a program started afresh puts its button where the last one had it.
xs_click() {
    xdotool mousemove 0 0 mousemove --sync --window "$1" "$2" "$3" click 1
}

# xs_request_close WINDOW: asks the window manager to close the window, as a
# taskbar or a window list does (an EWMH close request); the window manager
# passes it on to the program.
xs_request_close() {
    wmctrl -i -c "$1"
}

# xs_replace_text WINDOW X Y TEXT: clicks into the edit box at (X, Y), selects
# all of its text and types TEXT over it.
xs_replace_text() {
    xs_click "$1" "$2" "$3"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 30 --clearmodifiers -- "$4"
}

# xs_shot FILE: a screenshot of the whole screen.
xs_shot() {
    timeout 20 import -window root "$1"
}

# xs_wait_maximized_and_still WINDOW SECONDS: waits until the window is larger
# than its designed 529 x 201 and the screen has not changed over three
# screenshots in a row.
xs_wait_maximized_and_still() {
    local deadline=$((SECONDS + $2)) last="" now stable=0
    while ((SECONDS < deadline)); do
        xs_geometry "$1" || return 1
        if ((XS_WIDTH > 529 && XS_HEIGHT > 201)); then
            now=$(timeout 20 import -window root rgb:- | md5sum) || return 1
            if [ "$now" = "$last" ]; then stable=$((stable + 1)); else stable=0; fi
            last=$now
            ((stable >= 2)) && return 0
        fi
        sleep 0.3
    done
    return 1
}
