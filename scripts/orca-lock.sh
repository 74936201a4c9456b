# Sourced by the scripts that start Orca. Orca refuses to start while another Orca of the same
# user runs, whatever its session or its checkout; so a script that starts it runs what does
# under one lock of the whole machine, and waits for another checkout's Orca to end.
#   spanulo_with_orca_lock <command...>
# The lock is SPANULO_ORCA_LOCK, /tmp/spanulo-orca-session.lock unless set, and is held for as
# long as the command runs and no longer: by flock itself (-o), so that nothing the command
# leaves running keeps it. (Not a lock that a caller may hold around a whole run of tests,
# which would keep every other checkout's Orca waiting for that run.) Up to seven minutes are
# waited; exit code 75 says the wait was in vain.
spanulo_with_orca_lock() {
  local lock=${SPANULO_ORCA_LOCK:-/tmp/spanulo-orca-session.lock} status=0
  flock -o -w 420 -E 75 "$lock" "$@" || status=$?
  [ "$status" -ne 75 ] || echo "another Orca held $lock for 7 minutes" >&2
  return "$status"
}
