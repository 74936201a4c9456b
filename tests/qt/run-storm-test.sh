#!/usr/bin/env bash
# Runs StormTest.py on an X screen and in a D-Bus session of its own, so that its bursts of
# keys and clicks and its accessibility bus meet nothing else.
#   run-storm-test.sh <program> [--seed=S] [--seconds=N]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/display.sh"
spanulo_start_xvfb
# Debian's own Python, which pyatspi is installed for.
dbus-run-session -- /usr/bin/python3 "$here/StormTest.py" "$@"
