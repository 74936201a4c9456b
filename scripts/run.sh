#!/usr/bin/env bash
# Builds Spanulo and starts it on your display: the native Linux program by default,
# the 32-bit Windows program under Wine with --windows, the page with --web (served on
# 127.0.0.1 for any browser, until Ctrl+C).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

target=linux
case "${1:-}" in
  "") ;;
  --windows) target=win32 ;;
  --web) target=web ;;
  *) echo "usage: scripts/run.sh [--windows | --web]" >&2; exit 2 ;;
esac

say() { echo "run: $*" >&2; }

scripts/setup.sh
build=spanulo
case "$target" in
  win32) what="Spanulo.exe for Windows" ;;
  web) what="the Spanulo page" build=spanulo_page ;;
  *) what=Spanulo ;;
esac
say "building $what (the first build takes a minute or two on a small machine)"
log=$(mktemp)
if ! { cmake --preset "$target" && cmake --build --preset "$target" --target "$build"; } \
  >"$log" 2>&1; then
  cat "$log" >&2
  say "the build failed; what it said is above"
  exit 1
fi
rm -f "$log"

if [ "$target" = web ]; then
  say "serving build/web/page; open the address below in a browser"
  exec python3 scripts/webserver.py build/web/page
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Spanulo is a desktop program and there is no display to show it on (neither DISPLAY" >&2
  echo "nor WAYLAND_DISPLAY is set). It is built: run this again from a desktop session," >&2
  echo "or over ssh -X." >&2
  exit 1
fi

if [ "$target" = linux ]; then
  say "starting Spanulo"
  exec build/linux/source/spanulo
fi
. scripts/wine-prefix.sh
spanulo_prepare_wine "${XDG_CACHE_HOME:-$HOME/.cache}/spanulo/wineprefix" run
say "starting Spanulo.exe under Wine"
exec wine build/win32/source/Spanulo.exe
