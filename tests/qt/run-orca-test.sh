#!/usr/bin/env bash
# Runs OrcaTest.py, or the page's OrcaPageTest.py, with a desktop of its own: an X screen, a
# D-Bus session and a home with its own XDG folders, so that its Orca is the only one its
# user runs (Orca refuses a second instance) and nothing it hears or says reaches a desktop
# the developer is using.
#   run-orca-test.sh <program> [--record]                          the Linux program
#   run-orca-test.sh --page <page folder> chromium|firefox [--record]   the page in a browser
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/display.sh"
spanulo_start_xvfb
desk=$(mktemp -d)
trap 'status=$?; rm -rf "$desk"; spanulo_stop_xvfb $status' EXIT
mkdir -p "$desk"/{home,config,data,cache,state,runtime}
chmod 700 "$desk/runtime"
export HOME="$desk/home" XDG_CONFIG_HOME="$desk/config" XDG_DATA_HOME="$desk/data" \
  XDG_CACHE_HOME="$desk/cache" XDG_STATE_HOME="$desk/state" XDG_RUNTIME_DIR="$desk/runtime"
unset XDG_SESSION_TYPE WAYLAND_DISPLAY SPEECHD_ADDRESS
test=$here/OrcaTest.py
if [ "${1:-}" = --page ]; then
  test=$here/../web/OrcaPageTest.py
  shift
fi
# One Orca at a time on the machine (scripts/orca-lock.sh). Debian's own Python, which pyatspi
# is installed for.
. "$here/../../scripts/orca-lock.sh"
spanulo_with_orca_lock dbus-run-session -- /usr/bin/python3 "$test" "$@"
