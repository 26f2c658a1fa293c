#!/usr/bin/env bash
# Builds the program and starts it. On a machine without a usable display it
# runs the program in a virtual one instead, presses GO once with the default
# input (N = 5, R = 0.0), saves a screenshot as build/screenshot.png and shuts
# the program and the virtual display down again.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPVORBEL_WINDOW=ON
cmake --build build -j "$(nproc)" --target PVorbel
program=build/window/PVorbel

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$program"
fi

echo "No usable display: running the program in a virtual one."
# shellcheck source=xsession.sh
source scripts/xsession.sh
work=$(mktemp -d)
trap 'xs_stop; rm -rf "$work"' EXIT

xs_start "$work"
"$program" >"$work/program.log" 2>&1 &
app_pid=$!
xs_track "$app_pid"

wid=$(xs_find_window "No Correlation" 30)
if [ -z "$wid" ]; then
    cat "$work/program.log" >&2
    xs_die "the program's window did not appear"
fi
timeout 10 xdotool windowactivate --sync "$wid" || true
xs_click "$wid" 117 12 # GO
xs_wait_maximized_and_still "$wid" 60 || xs_die "the picture did not settle within 60 s"

shot=build/screenshot.png
xs_shot "$shot" || xs_die "the screenshot failed"
echo "Screenshot after one GO press: $(pwd)/$shot"

xs_click "$wid" 37 12 # Exit
for _ in $(seq 50); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
