#!/usr/bin/env bash
# Builds the shipped program a second time, in another build directory and at a later time,
# packs both, and compares the programs inside the two packages byte for byte: neither the
# build's directory nor its time may leave a trace in what users download, and the program's
# header carries no time of the build or of the packing. Only the program is built there, and
# the directory is kept, so that a later run rebuilds only what changed.
# usage: check-reproducible.sh <source dir> <build dir> <program target> <file in the package,
#        which may hold a wildcard>
#        <objdump, or - where the file has no header time> <jobs> [<cmake cache settings>...]
set -euo pipefail
source=$1 build=$2 target=$3 name=$4 objdump=$5 jobs=$6
shift 6
again="$build/reproducibility"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
started=$(date +%s)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# shipped <build dir> <name>: the program as the package of that build holds it.
shipped() {
  cpack --config "$1/CPackConfig.cmake" -B "$scratch/$2" >/dev/null
  local package
  package=$(find "$scratch/$2" -maxdepth 1 -name '*.zip' | head -n 1)
  [ -n "$package" ] || fail "no package was made from $1"
  unzip -q -o "$package" "$name" -d "$scratch/$2/contents"
  # A name with a wildcard (the page's assets/*/Spanulo.wasm) stands for the one file it finds.
  find "$scratch/$2/contents" -type f -path "$scratch/$2/contents/$name" | head -n 1
}

first=$(shipped "$build" first)
sleep 1 # a time stamp of the build would now differ
cmake -S "$source" -B "$again" "$@" -DSPANULO_BUILD_TESTS=OFF -DSPANULO_BUILD_BENCHMARKS=OFF \
  >/dev/null
cmake --build "$again" --target "$target" --parallel "$jobs" >/dev/null
second=$(shipped "$again" second)
cmp "$first" "$second" || fail "the packages of $build and $again hold different $name"

# Only a Windows program has a header with a time in it; "-" for the objdump says there is none.
if [ "$objdump" = - ]; then
  echo "$name: the same $(stat -c %s "$first") bytes in the packages of $build and $again"
  exit 0
fi
stamp=$("$objdump" -p "$first" | sed -n 's/^Time\/Date[[:space:]]*//p')
stamped=$(date -d "$stamp" +%s)
[ "$stamped" -lt "$started" ] || fail "$name carries the time it was made: $stamp"
echo "$name: the same $(stat -c %s "$first") bytes in the packages of $build and $again," \
  "stamped $stamp"
