#!/usr/bin/env bash
# Builds the shipped program a second time, in another build directory, and compares the two
# byte for byte: neither the build's directory nor its time may leave a trace in it. Only the
# program is built there, and the directory is kept, so that a later run rebuilds only what
# changed.
# usage: check-reproducible.sh <source dir> <build dir> <program target> <program> <jobs>
#        [<cmake cache settings>...]
set -euo pipefail
source=$1 build=$2 target=$3 program=$4 jobs=$5
shift 5
again="$build/reproducibility"

cmake -S "$source" -B "$again" "$@" -DSPANULO_BUILD_TESTS=OFF -DSPANULO_BUILD_BENCHMARKS=OFF \
  >/dev/null
cmake --build "$again" --target "$target" --parallel "$jobs" >/dev/null
second="$again/${program#"$build"/}"
if ! cmp "$program" "$second"; then
  echo "FAIL: $program and $second, built from the same sources, differ" >&2
  exit 1
fi
echo "$(basename "$program"): the same $(stat -c %s "$program") bytes from $build and $again"
