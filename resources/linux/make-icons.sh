#!/usr/bin/env bash
# Draws the Linux desktop icons from MAINICON, the one picture the program has: the 32 x 32
# image as it is, and enlarged pixel for pixel to 64 and 128 so its crisp edges stay.
# The outputs are committed; run this again after changing resources/MAINICON.ico.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for size in 32 64 128; do
  mkdir -p "$here/icons/$size"
  convert "$here/../MAINICON.ico[0]" -filter point -resize "${size}x${size}" \
    -define png:exclude-chunks=date,time "$here/icons/$size/org.spanulo.Spanulo.png"
done
