# Sourced by the scripts that start Orca. Orca refuses to start while another Orca of the same
# user runs, whatever its session or its checkout; so a script that starts it runs what does
# under one lock of the whole machine, and waits for another checkout's run to end.
#   spanulo_with_orca_lock <command...>
# The lock is SPANULO_ORCA_LOCK, /tmp/spanulo-orca.lock unless set. Where the caller already
# holds it (flock /tmp/spanulo-orca.lock <command>, whose open file the script inherits), the
# command runs at once. Otherwise only flock itself holds it (-o): nothing the command leaves
# running keeps it. Up to seven minutes are waited; exit code 75 says the wait was in vain.
spanulo_with_orca_lock() {
  local lock=${SPANULO_ORCA_LOCK:-/tmp/spanulo-orca.lock} fd status=0
  for fd in /proc/$$/fd/*; do
    if [ "$(readlink "$fd" 2>/dev/null)" = "$lock" ]; then
      "$@"
      return
    fi
  done
  flock -o -w 420 -E 75 "$lock" "$@" || status=$?
  [ "$status" -ne 75 ] || echo "another Orca run held $lock for 7 minutes" >&2
  return "$status"
}
