#!/usr/bin/env bash
# Runs the Windows UI tests under Wine, each run on an X screen and in Wine prefixes of its
# own, so that its clicks and key presses reach nothing else.
#
#   run-ui-tests.sh prepare <prefixes>          makes the prefixes (96 and 144 dpi, soak) once
#   run-ui-tests.sh run <prefixes> <dpi> <driver.exe> <Spanulo.test.exe> [gtest options]
#   run-ui-tests.sh soak <prefixes> <soak.exe> <Spanulo.test.exe> [options]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/display.sh"
. "$root/scripts/wine-prefix.sh"

prepare() {
  local prefixes=$1
  [ -f "$prefixes/ready" ] && return 0
  spanulo_prepare_wine "$prefixes/96"
  # The test screen has no window manager: left to manage its windows, Wine would wait for
  # one at every window that closes, two seconds each time.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
  wineserver -w
  if [ ! -f "$prefixes/144/system.reg" ]; then
    rm -rf "$prefixes/144"
    cp -a "$prefixes/96" "$prefixes/144"
    WINEPREFIX="$prefixes/144" wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
      /t REG_DWORD /d 144 /f >/dev/null
    WINEPREFIX="$prefixes/144" wineserver -w
  fi
  # The soak test runs beside the others, so it has a prefix, and so a Wine server, of its own.
  if [ ! -f "$prefixes/soak/system.reg" ]; then
    rm -rf "$prefixes/soak"
    cp -a "$prefixes/96" "$prefixes/soak"
  fi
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
  trap 'wineserver -k 2>/dev/null || true; kill "$SPANULO_XVFB_PID" 2>/dev/null || true' EXIT
  wine "$@"
}

run() {
  local prefixes=$1 dpi=$2 driver=$3 program=$4
  shift 4
  local suites='-HighDensity*'
  [ "$dpi" = 96 ] || suites='HighDensity*'
  run_in "$prefixes/$dpi" "$driver" "$program" --gtest_filter="$suites" "$@"
}

soak() {
  local prefixes=$1
  shift
  run_in "$prefixes/soak" "$@"
}

case "${1:-}" in
  prepare) prepare "$2" ;;
  run) shift; run "$@" ;;
  soak) shift; soak "$@" ;;
  *)
    echo "usage: $0 prepare <prefixes> | run <prefixes> <dpi> <driver> <program>" \
      "| soak <prefixes> <soak> <program> [options]" >&2
    exit 2
    ;;
esac
