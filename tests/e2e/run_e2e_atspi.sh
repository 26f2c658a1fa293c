#!/usr/bin/env bash
# The program as a screen reader meets it: in a private X session with its own
# D-Bus session and accessibility bus, with Qt's AT-SPI bridge on, a client of
# that bus (atspi_check.py) finds the controls and the picture, makes a press
# and an error through the accessibility interfaces, checks what they tell
# against what the press drew, and prints what a screen reader announces at
# each step; then Exit, pressed the same way, ends the program.
#
#   run_e2e_atspi.sh PROGRAM CHECKER [KEEP_DIR]
set -uo pipefail

# A D-Bus session of our own, which ends with this script and takes the
# accessibility bus it started with it.
if [ -z "${PVORBEL_ATSPI_SESSION:-}" ]; then
    if ! command -v dbus-run-session >/dev/null; then
        echo "FAIL: dbus-run-session is missing" >&2
        exit 1
    fi
    exec dbus-run-session -- env PVORBEL_ATSPI_SESSION=1 bash "$0" "$@"
fi

program=$1
checker=$2
keep=${3:-}
# shellcheck source=e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

# Debian's Python, which has the AT-SPI bindings (another python3 may come
# first in PATH).
python=/usr/bin/python3
"$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    fail "$python lacks the AT-SPI bindings (gir1.2-atspi-2.0, python3-gi)"

xs_start "$work/x"
# The accessibility bus starts on demand from the session bus: in this
# display, with its socket in the private runtime folder.
dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_CACHE_HOME ||
    fail "cannot pass the display to the D-Bus session"

step "the accessible tree, a press of N = 200, R = 0.5 and an error"
start_app QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$python" "$here/atspi_check.py" "$app_pid" "$checker" 200 0.5 ||
    fail "the program as the accessibility bus shows it"

step "Exit, pressed through its Press action, ends the program"
app_ended_ok 10 "the program still runs 10 s after Exit"
echo "PASS"
