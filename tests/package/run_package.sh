#!/usr/bin/env bash
# Unpacks the Debian package into a scratch folder (nothing is installed),
# starts the program from there in a private X server, presses GO with the
# default input and checks the picture against the core's numbers. How the
# program ends is the end-to-end test's business.
#
#   run_package.sh DEB CHECKER [KEEP_DIR]
#
# The screenshot and logs are kept in KEEP_DIR (if given) when a step fails.
set -uo pipefail

deb=$1
checker=$2
keep=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/xsession.sh
source "$here/../../scripts/xsession.sh"

# The window's default input.
N=5
R=0.0
go_button=(117 12)

work=$(mktemp -d)
trap 'xs_stop; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

# fail MESSAGE: reports with the program's output and keeps the work folder.
fail() {
    echo "FAIL: $*" >&2
    if [ -f "$work/program.log" ]; then cat "$work/program.log" >&2; fi
    if [ -n "$keep" ]; then
        rm -rf "$keep" && cp -r "$work" "$keep" && echo "screenshot and logs kept in $keep" >&2
    fi
    exit 1
}
step() { echo "== $*"; }

step "unpacking $deb"
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb cannot unpack the package"
program=$work/root/usr/bin/PVorbel
[ -x "$program" ] || fail "the package has no executable usr/bin/PVorbel"

step "starting Xvfb and openbox"
xs_start "$work/x"

step "starting the unpacked program"
QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
app_pid=$!
xs_track "$app_pid"
wid=$(xs_find_window "No Correlation" 30)
[ -n "$wid" ] || fail "no window named \"No Correlation\" within 30 s"
timeout 10 xdotool windowactivate --sync "$wid" || fail "cannot activate the window"

step "GO with the default input N = $N, R = $R"
xs_click "$wid" "${go_button[@]}"
xs_wait_maximized_and_still "$wid" 60 || fail "the picture did not settle within 60 s"
xs_shot "$work/press.png" || fail "screenshot failed"
xs_geometry "$wid" || fail "the window is gone"
echo "client at ($XS_LEFT, $XS_TOP), ${XS_WIDTH}x${XS_HEIGHT}"
"$checker" press "$work/press.png" "$XS_LEFT" "$XS_TOP" "$XS_WIDTH" "$XS_HEIGHT" "$N" "$R" 1 ||
    fail "the picture is not the default press's"

# The default press has only five points: the checker must still tell it
# from the next press's picture.
"$checker" press "$work/press.png" "$XS_LEFT" "$XS_TOP" "$XS_WIDTH" "$XS_HEIGHT" "$N" "$R" 2 \
    >"$work/negative.log"
status=$?
[ "$status" -eq 1 ] || fail "the checker accepted the first press as the second (exit $status)"

echo "packaged program: all steps passed"
