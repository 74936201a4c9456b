#!/usr/bin/env bash
# Runs AccessibilityTest.py on an X screen and in a D-Bus session of its own, so that its
# accessibility bus and the program's window meet nothing else.
#   run-accessibility-test.sh <program> [--dump]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/display.sh"
spanulo_start_xvfb
# Debian's own Python, which pyatspi is installed for.
dbus-run-session -- /usr/bin/python3 "$here/AccessibilityTest.py" "$@"
