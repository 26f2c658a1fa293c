#!/usr/bin/env bash
# Builds the program and starts it. On a machine without a usable display it
# runs the program in a virtual one instead, presses GO once with the default
# input (N = 5, R = 0.0), saves a screenshot as build/screenshot.png and shuts
# the program and the virtual display down again.
#
#   bash scripts/run.sh --web
#
# builds the browser edition instead and serves its site on 127.0.0.1 with
# scripts/web/serve.mjs until Ctrl+C, printing the address; without a display
# it first presses GO once in headless Chromium and saves the page as
# build-web/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."

has_display() { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }

if [ "${1:-}" = --web ]; then
    bash scripts/build-web.sh
    # The server binds a port of the system's choice and prints its address.
    address=$(mktemp)
    node scripts/web/serve.mjs build-web/site >"$address" &
    server=$!
    trap 'rm -f "$address"; kill "$server" 2>/dev/null' EXIT
    url=""
    for _ in $(seq 100); do
        url=$(grep -m1 '^http://.*/$' "$address") && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$url" ]; then
        echo "error: the web server did not start" >&2
        exit 1
    fi
    echo "The browser edition is served at $url (Ctrl+C ends it)"
    if ! has_display; then
        npm ci --prefix scripts/web --no-audit --no-fund --loglevel=error
        node scripts/web/shot.mjs "$url" build-web/screenshot.png
        echo "Screenshot after one GO press in headless Chromium: $(pwd)/build-web/screenshot.png"
    fi
    wait "$server"
    exit 0
fi

bash scripts/deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPVORBEL_WINDOW=ON
cmake --build build -j "$(nproc)" --target PVorbel
program=build/window/PVorbel

if has_display; then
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
xs_wait_gone "$app_pid" 5 || true # else xs_stop ends it
