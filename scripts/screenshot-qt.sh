#!/usr/bin/env bash
# Takes docs/screenshot-qt.png: the Linux program's window, as it opens, on a private X
# server. There is no window manager there, so the picture is the client area alone, and it
# must be the layout's 330 x 279 pixels. Dates and times show as in English (United States).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

program=build/linux/source/spanulo
output=docs/screenshot-qt.png
cmake --preset linux >/dev/null
cmake --build --preset linux --target spanulo

. scripts/display.sh
spanulo_start_xvfb
LC_ALL=en_US.UTF-8 QT_QPA_PLATFORM=xcb "$program" &
program_pid=$!
trap 'status=$?; kill "$program_pid" 2>/dev/null || true; spanulo_stop_xvfb $status' EXIT

spanulo_capture_window screenshot-qt "$output" 20 0.3
