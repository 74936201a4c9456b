#!/usr/bin/env bash
# Builds every preset and runs every test: natively, both Windows builds under Wine, the
# native build again under the sanitizers, the fuzzer and the static analysis, and the page
# in headless Chromium.
# Installs what is missing first; quick when everything is already there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/setup.sh
. scripts/display.sh
. scripts/wine-prefix.sh
spanulo_start_xvfb
spanulo_prepare_wine "$root/build/wineprefix"

presets=(linux win32 win64 linux-asan fuzz web)
for preset in "${presets[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

# One CTest run over all the builds, so the summary at the end counts every test.
mkdir -p build/all
{
  for preset in "${presets[@]}"; do echo "subdirs(\"$root/build/$preset\")"; done
} >build/all/CTestTestfile.cmake
# Two more tests than cores: the Wine UI tests spend most of their time waiting for the
# program they drive, and would otherwise hold a core each.
ctest --test-dir build/all --output-on-failure -j "$(($(nproc) + 2))" --timeout 600
