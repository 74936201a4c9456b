#!/usr/bin/env bash
# Takes docs/screenshot-win32.png: the 32-bit Windows program's window, as it opens, under
# Wine on a private X server. There is no window manager there, so Wine draws no frame and
# the picture is the client area alone, which must be the layout's 330 x 279 pixels. Dates
# and times show in Wine's default English (United States) formats.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

program=build/win32/source/Spanulo.exe
output=docs/screenshot-win32.png
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target spanulo

. scripts/display.sh
. scripts/wine-prefix.sh
spanulo_start_xvfb
spanulo_prepare_wine "$root/build/win32/wineprefix-screenshot"
wine "$program" &
program_pid=$!
trap 'status=$?; kill "$program_pid" 2>/dev/null || true; wineserver -k 2>/dev/null || true
      spanulo_stop_xvfb $status' EXIT

spanulo_capture_window screenshot-win32 "$output" 30 0.5
