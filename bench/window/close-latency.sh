#!/usr/bin/env bash
# How long the program takes to end when it is asked to close in the middle of
# a long press, in a private X server with a window manager: for each way of
# asking, RUNS starts of the program, each pressing GO with N = 10^7 and asking
# 1 s later. Prints each run's time from the request to the program's end (the
# request is sent when the xdotool or xprop call that sends it returns, so the
# figure leaves out that call's own start-up), and the median per way; "none"
# when the program still ran 10 s after the request.
#
#   bash bench/window/close-latency.sh PROGRAM [RUNS]     (RUNS: 5)
#
# The ways: exit (a click on Exit), altf4 (openbox's Alt+F4), wmclose (an
# EWMH close request to the window manager, as a taskbar sends), destroy
# (the window destroyed by another client).
set -uo pipefail

program=$(realpath "$1")
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/xsession.sh
source "$here/../../scripts/xsession.sh"

work=$(mktemp -d)
trap 'xs_stop; rm -rf "$work"' EXIT
xs_start "$work"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The client coordinates of the controls (designed at 96 dpi).
go=(117 12)
exit_button=(37 12)
n_edit=(236 12)

one_run() {
    local way=$1
    QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
    local pid=$!
    xs_track "$pid"
    local wid
    wid=$(xs_find_window "No Correlation" 30)
    [ -n "$wid" ] || xs_die "no window"
    timeout 10 xdotool windowactivate --sync "$wid" || xs_die "cannot activate the window"
    xs_replace_text "$wid" "${n_edit[@]}" 10000000
    xs_click "$wid" "${go[@]}"
    sleep 1
    kill -0 "$pid" 2>/dev/null || xs_die "the program ended before the request"
    case $way in
    exit) xs_click "$wid" "${exit_button[@]}" ;;
    altf4) xdotool key --clearmodifiers alt+F4 ;;
    wmclose) xs_request_close "$wid" ;;
    destroy) xdotool windowclose "$wid" ;;
    esac
    local sent
    sent=$(now_ms)
    # Looks every 2 ms; a program that does not hear the request is ended
    # after 10 s.
    timeout 10 tail -s 0.002 --pid="$pid" -f /dev/null
    local ended
    ended=$(now_ms)
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        wait "$pid"
        xs_untrack "$pid"
        echo "none"
        return
    fi
    local status=0
    wait "$pid" || status=$?
    xs_untrack "$pid"
    [ "$status" -eq 0 ] || echo "  (exit status $status)" >&2
    echo $((ended - sent))
}

for way in exit altf4 wmclose destroy; do
    times=()
    for ((r = 0; r < runs; r++)); do
        times+=("$(one_run "$way")")
    done
    median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
    echo "$way: ${times[*]} ms; median $median ms"
done
