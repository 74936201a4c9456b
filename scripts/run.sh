#!/usr/bin/env bash
# Builds Spanulo and starts it on your display: the native Linux program by default,
# the 32-bit Windows program under Wine with --windows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

target=linux
case "${1:-}" in
  "") ;;
  --windows) target=win32 ;;
  *) echo "usage: scripts/run.sh [--windows]" >&2; exit 2 ;;
esac

scripts/setup.sh
cmake --preset "$target" >/dev/null
cmake --build --preset "$target" --target spanulo

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Spanulo is a desktop program and there is no display to show it on (neither DISPLAY" >&2
  echo "nor WAYLAND_DISPLAY is set). It is built: run this again from a desktop session," >&2
  echo "or over ssh -X." >&2
  exit 1
fi

if [ "$target" = linux ]; then
  exec build/linux/source/spanulo
fi
. scripts/wine-prefix.sh
spanulo_prepare_wine "${XDG_CACHE_HOME:-$HOME/.cache}/spanulo/wineprefix"
exec wine build/win32/source/Spanulo.exe
