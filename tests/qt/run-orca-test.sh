#!/usr/bin/env bash
# Runs OrcaTest.py with a desktop of its own: an X screen, a D-Bus session and a home with
# its own XDG folders, so that its Orca is the only one its user runs (Orca refuses a second
# instance) and nothing it hears or says reaches a desktop the developer is using.
#   run-orca-test.sh <program> [--record]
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
# Orca refuses to start while another Orca of the same user runs, whatever its session or its
# checkout: a run waits for another's to end, on a lock of the whole machine that only flock
# itself holds (-o), so that nothing the session leaves behind keeps it. Its file is its own:
# a caller that holds another lock around its whole run, as a developer may, is not waited
# for. Debian's own Python, which pyatspi is installed for.
lock=${SPANULO_ORCA_LOCK:-/tmp/spanulo-orca-test.lock}
status=0
flock -o -w 420 -E 75 "$lock" dbus-run-session -- /usr/bin/python3 "$here/OrcaTest.py" "$@" ||
  status=$?
[ "$status" -ne 75 ] || echo "run-orca-test: another Orca test held $lock for 7 minutes" >&2
exit "$status"
