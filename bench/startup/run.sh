#!/usr/bin/env bash
# Start-up benchmark: time from process start to the first paint of the main window, and
# peak resident memory, for Spanulo and for the barest window of the same toolkit, side by
# side in one run. Prints the medians and the ratios Spanulo / bare, with the date
# arithmetic's ratio to its naive baseline beside them.
#
# Spanulo is timed in its test build with SPANULO_TEST_FAULTS=quit-after-paint, which ends
# the process once the main window has painted; the shipped program reads no environment.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
runs=${SPANULO_BENCH_RUNS:-20}

. scripts/display.sh
. scripts/wine-prefix.sh
[ -n "${DISPLAY:-}" ] || spanulo_start_xvfb
# A prefix of its own whose windows are unmanaged: on bare Xvfb a managed window that goes
# away makes Wine wait two seconds for a window manager that never answers, which no
# desktop user sees and which would swamp both figures.
spanulo_prepare_wine "$root/build/wineprefix-bench"
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null

for preset in linux win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target spanulo_test bare_window >/dev/null
done
[ -x build/linux/bench/spanulo_bench_dates ] || cmake --build --preset linux --target spanulo_bench_dates >/dev/null

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Peak resident set of one command, in KiB, median of several runs.
peak_kib() {
  for _ in $(seq 7); do /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; done | median
}

# Median wall time in seconds of a command, from hyperfine.
median_seconds() {
  local json
  json=$(mktemp)
  hyperfine --style none --warmup 3 --runs "$runs" --export-json "$json" "$1" >/dev/null
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["median"])' "$json"
  rm -f "$json"
}

ratio() { python3 -c "print(f'{$1 / $2:.2f}')"; }

report() { # name, spanulo command, bare command
  local name=$1 spanulo=$2 bare=$3 ts tb ms mb
  ts=$(median_seconds "$spanulo")
  tb=$(median_seconds "$bare")
  # shellcheck disable=SC2086
  ms=$(peak_kib $spanulo)
  # shellcheck disable=SC2086
  mb=$(peak_kib $bare)
  printf '%-22s start-up %7.1f ms vs %7.1f ms  ratio %s   peak %7.1f MiB vs %7.1f MiB  ratio %s\n' \
    "$name" "$(python3 -c "print($ts*1000)")" "$(python3 -c "print($tb*1000)")" "$(ratio "$ts" "$tb")" \
    "$(python3 -c "print($ms/1024)")" "$(python3 -c "print($mb/1024)")" "$(ratio "$ms" "$mb")"
}

export SPANULO_TEST_FAULTS=quit-after-paint
echo "Medians of $runs runs (start-up) and 7 runs (peak memory); Spanulo vs the bare window."
report "Linux, Qt (xcb)" "env QT_QPA_PLATFORM=xcb build/linux/source/spanulo.test" \
  "env QT_QPA_PLATFORM=xcb build/linux/bench/startup/bare_window"
wineserver -p # one server for all runs, as on a running desktop
report "Windows, under Wine" "wine build/win32/source/Spanulo.test.exe" \
  "wine build/win32/bench/startup/bare_window.exe"
wineserver -k || true

build/linux/bench/spanulo_bench_dates --benchmark_format=json --benchmark_min_time=0.2 2>/dev/null |
  python3 "$root/bench/startup/dates_ratio.py"
