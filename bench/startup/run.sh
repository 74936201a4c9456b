#!/usr/bin/env bash
# Start-up benchmark: the time from process start to the first complete paint of the main
# window and every control on it, and the peak resident memory, for Spanulo beside two
# yardsticks of the same toolkit: the barest window, and the same dialog written in the
# toolkit's plainest code. The programs take turns within one run (bench/startup/alternate.py);
# the page follows beside a plain hand-written page (bench/startup/web.py), over loopback and
# over an emulated link of 150 ms and 1.6 Mbit/s, then the date
# arithmetic's ratio to its naive baseline.
#
# What is measured is what ships: stripped copies of the programs. Spanulo's copy is made from
# its test build, which with SPANULO_TEST_FAULTS=quit-after-paint ends the process at that
# first complete paint (the shipped program reads no environment); the yardsticks end there
# by themselves.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
runs=${SPANULO_BENCH_RUNS:-20}
out="$root/build/bench-startup"

. scripts/display.sh
. scripts/wine-prefix.sh
# Everything the run starts goes when it ends: the X server (where it started one), the
# Wine session and Qt's runtime folder.
SPANULO_XVFB_PID="" keeper="" runtime=""
stop_all() {
  [ -z "$keeper" ] || kill "$keeper" 2>/dev/null || true
  [ -z "$keeper" ] || wineserver -k 2>/dev/null || true
  [ -z "$runtime" ] || rm -rf "$runtime"
  [ -z "$SPANULO_XVFB_PID" ] || kill "$SPANULO_XVFB_PID" 2>/dev/null || true
}
[ -n "${DISPLAY:-}" ] || spanulo_start_xvfb
trap stop_all EXIT
# A prefix of its own whose windows are unmanaged: on bare Xvfb a managed window that goes
# away makes Wine wait two seconds for a window manager that never answers, which no
# desktop user sees and which would swamp every figure.
spanulo_prepare_wine "$root/build/wineprefix-bench"
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null

targets=(spanulo_test bare_window reference_dialog)
cmake --preset linux >/dev/null
cmake --build --preset linux --target "${targets[@]}" spanulo_bench_dates >/dev/null
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target "${targets[@]}" idle_wine >/dev/null

mkdir -p "$out/linux" "$out/win32"
strip -o "$out/linux/spanulo" build/linux/source/spanulo.test
strip -o "$out/linux/bare" build/linux/bench/startup/bare_window
strip -o "$out/linux/reference" build/linux/bench/startup/reference_dialog
mingw_strip=i686-w64-mingw32-strip
$mingw_strip -o "$out/win32/Spanulo.exe" build/win32/source/Spanulo.test.exe
$mingw_strip -o "$out/win32/bare.exe" build/win32/bench/startup/bare_window.exe
$mingw_strip -o "$out/win32/reference.exe" build/win32/bench/startup/reference_dialog.exe
ls -l "$out"/linux/* "$out"/win32/* | awk '{ printf "  %-50s %9d bytes\n", $NF, $5 }'

export SPANULO_TEST_FAULTS=quit-after-paint
alternate() { python3 "$root/bench/startup/alternate.py" --runs "$runs" "$@"; }

echo "Linux, Qt 6 (xcb):"
export QT_QPA_PLATFORM=xcb
runtime=$(mktemp -d) # Qt wants a private runtime folder; a desktop session has one
export XDG_RUNTIME_DIR=$runtime
alternate "Spanulo=$out/linux/spanulo" "bare=$out/linux/bare" "reference=$out/linux/reference"
echo "Linux, Qt 6 (offscreen):"
QT_QPA_PLATFORM=offscreen alternate "Spanulo=$out/linux/spanulo" "bare=$out/linux/bare" \
  "reference=$out/linux/reference"

echo "Windows (32-bit), under Wine:"
# One Wine session for all runs, as on a running desktop: its server and desktop processes
# stay up while a program of the session runs.
wineserver -p
wine build/win32/bench/startup/idle_wine.exe &
keeper=$!
sleep 2
alternate "Spanulo=wine $out/win32/Spanulo.exe" "bare=wine $out/win32/bare.exe" \
  "reference=wine $out/win32/reference.exe"

echo "The page, in headless Chromium:"
cmake --preset web >/dev/null
cmake --build --preset web --target spanulo_test_page >/dev/null
for link in "" "--latency 150 --throughput 1.6"; do # loopback, then a slow mobile link
  # shellcheck disable=SC2086 # the link's options, as words
  /usr/bin/python3 "$root/bench/startup/web.py" --runs "$runs" $link build/web/test-page \
    "$root/bench/startup/reference_web.html"
done

build/linux/bench/spanulo_bench_dates --benchmark_format=json --benchmark_min_time=0.2 2>/dev/null |
  python3 "$root/bench/startup/dates_ratio.py"
