#!/usr/bin/env bash
# Runs the Windows UI tests under Wine, each run on an X screen and in Wine prefixes of its
# own, so that its clicks and key presses reach nothing else.
#
#   run-ui-tests.sh prepare <prefixes>      makes the prefixes once: 96, 120, 144 and 192 dpi,
#                                           plain (no fonts of Wine's own), soak, storm
#   run-ui-tests.sh run <prefixes> <prefix> <driver.exe> <Spanulo.test.exe> [gtest options]
#   run-ui-tests.sh soak <prefixes> <soak.exe> <Spanulo.test.exe> [options]
#   run-ui-tests.sh storm <prefixes> <soak.exe> <Spanulo.test.exe> [options]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/display.sh"
. "$root/scripts/wine-prefix.sh"

# A copy of a prepared prefix, made at once: Wine writes nothing in a prefix but its
# registry, which the copy gets of its own, so the 1.3 GB of system files it installed are
# shared as hard links.
copy_prefix() {
  local from=$1 to=$2 registry
  rm -rf "$to"
  cp -al "$from" "$to"
  for registry in "$from"/*.reg; do cp --remove-destination "$registry" "$to/"; done
}

prepare() {
  local prefixes=$1 dpi font pid pids=()
  if [ -f "$prefixes/ready" ]; then
    # Prefixes prepared before the storm had one of its own.
    [ -d "$prefixes/storm" ] || copy_prefix "$prefixes/96" "$prefixes/storm"
    return 0
  fi
  spanulo_prepare_wine "$prefixes/96"
  # The test screen has no window manager: left to manage its windows, Wine would wait for
  # one at every window that closes, two seconds each time.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
  wineserver -w
  for dpi in 120 144 192; do
    copy_prefix "$prefixes/96" "$prefixes/$dpi"
    (
      export WINEPREFIX="$prefixes/$dpi"
      wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
      wineserver -w
    ) &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
  # A prefix as "wineboot -i" alone leaves it, as a user's is: without Wine's own fonts, and
  # so without "MS Sans Serif".
  copy_prefix "$prefixes/96" "$prefixes/plain"
  for font in /usr/share/wine/fonts/*; do
    rm -f "$prefixes/plain/drive_c/windows/Fonts/$(basename "$font")"
  done
  touch "$prefixes/plain/no-extra-fonts"
  # The soak and the storm run beside the others, so each has a prefix, and so a Wine server,
  # of its own.
  copy_prefix "$prefixes/96" "$prefixes/soak"
  copy_prefix "$prefixes/96" "$prefixes/storm"
  touch "$prefixes/ready"
}

# Starts the given Windows program in the given prefix, on a screen of its own.
run_in() {
  local prefix=$1
  shift
  spanulo_start_xvfb
  spanulo_prepare_wine "$prefix"
  # Wine's own processes in this prefix belong to this run and its screen alone.
  wineserver -k 2>/dev/null || true
  trap 'status=$?; wineserver -k 2>/dev/null || true; spanulo_stop_xvfb $status' EXIT
  wine "$@"
}

# The other prefixes differ from the first in their density or their fonts alone: the
# layout's suites are the ones they have something to tell.
run() {
  local prefixes=$1 prefix=$2 driver=$3 program=$4
  shift 4
  local suites='*'
  [ "$prefix" = 96 ] || suites='Layout*'
  run_in "$prefixes/$prefix" "$driver" "$program" --gtest_filter="$suites" "$@"
}

soak() {
  local prefixes=$1 driver=$2 program=$3
  shift 3
  run_in "$prefixes/soak" "$driver" "$program" --gtest_filter='SoakTest.*' "$@"
}

storm() {
  local prefixes=$1 driver=$2 program=$3
  shift 3
  run_in "$prefixes/storm" "$driver" "$program" --gtest_filter='Storm.*' "$@"
}

case "${1:-}" in
  prepare) prepare "$2" ;;
  run) shift; run "$@" ;;
  soak) shift; soak "$@" ;;
  storm) shift; storm "$@" ;;
  *)
    echo "usage: $0 prepare <prefixes> | run <prefixes> <prefix> <driver> <program>" \
      "| soak|storm <prefixes> <soak> <program> [options]" >&2
    exit 2
    ;;
esac
