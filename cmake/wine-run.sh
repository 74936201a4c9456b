#!/usr/bin/env bash
# Runs a Windows executable under Wine for CTest. The test script exports WINEPREFIX (one
# prefix per test run) and DISPLAY; standalone use falls back to a prefix in the build tree.
set -euo pipefail
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-$(pwd)/wineprefix}
exec wine "$@"
