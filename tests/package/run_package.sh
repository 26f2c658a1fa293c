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
program="" # the unpacked program, below
# shellcheck source=../e2e/e2e_lib.sh
source "$(dirname "$0")/../e2e/e2e_lib.sh"

# The window's default input.
N=5
R=0.0

step "unpacking $deb"
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb cannot unpack the package"
program=$work/root/usr/bin/PVorbel
[ -x "$program" ] || fail "the package has no executable usr/bin/PVorbel"

step "starting Xvfb and openbox"
xs_start "$work/x"

step "starting the unpacked program"
start_app

step "GO with the default input N = $N, R = $R"
xs_click "$wid" "${go_button[@]}"
wait_drawn "$work/press.png"
echo "client at ($XS_LEFT, $XS_TOP), ${XS_WIDTH}x${XS_HEIGHT}"
check_press "$work/press.png" "$N" "$R" 1 || fail "the picture is not the default press's"

# The default press has only five points: the checker must still tell it
# from the next press's picture.
check_press "$work/press.png" "$N" "$R" 2 >"$work/negative.log"
status=$?
[ "$status" -eq 1 ] || fail "the checker accepted the first press as the second (exit $status)"

echo "packaged program: all steps passed"
