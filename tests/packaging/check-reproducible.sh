#!/usr/bin/env bash
# Builds the shipped program a second time, from a copy of the sources in another folder and
# into another build folder, and compares it with the first build's, byte for byte; for the
# Linux build, the .deb packages too.
# usage: check-reproducible.sh <source dir> <first build dir> (win32|linux)
set -euo pipefail
source=$1 first=$2 kind=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/src"
tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$work/src" -xf -
options=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPANULO_BUILD_TESTS=OFF)
if [ "$kind" = win32 ]; then
  options+=(--toolchain "$work/src/cmake/toolchain-i686-w64-mingw32.cmake")
  program=source/Spanulo.exe
else
  options+=(-DCMAKE_CXX_COMPILER=g++)
  program=source/spanulo
fi
cmake -S "$work/src" -B "$work/build" "${options[@]}" >/dev/null
cmake --build "$work/build" --target spanulo >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
cmp "$first/$program" "$work/build/$program" ||
  fail "$program differs between $first and a build elsewhere"
echo "$program: the same $(stat -c %s "$first/$program") bytes from both builds"

if [ "$kind" = linux ]; then
  cmake --build "$work/build" --target spanulo_compressed_docs >/dev/null
  for build in "$first" "$work/build"; do
    cpack --config "$build/CPackConfig.cmake" -B "$work/packages-$(basename "$build")" >/dev/null
  done
  packages=("$work"/packages-*/*.deb)
  cmp "${packages[0]}" "${packages[1]}" || fail "the .deb differs between the two builds"
  echo "$(basename "${packages[0]}"): the same $(stat -c %s "${packages[0]}") bytes from both builds"
fi
