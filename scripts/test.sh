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
mkdir -p build
# The screen of the tests that bring none of their own; what it says stays beside the builds.
SPANULO_XVFB_LOG="$root/build/xvfb.log" spanulo_start_xvfb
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
# The cores this run may use: SPANULO_TEST_CORES where set, else those of the processor
# affinity (nproc), and no more than the CPU quota of the run's control group allows, which
# nproc does not read (a container limited to two cores of a larger machine).
cpu_quota() {
  local group quota period
  group=$(sed -n 's/^0:://p' /proc/self/cgroup 2>/dev/null)
  if [ -r "/sys/fs/cgroup$group/cpu.max" ]; then # cgroup v2: "<quota> <period>" or "max ..."
    read -r quota period <"/sys/fs/cgroup$group/cpu.max"
  else # cgroup v1, in the cpu controller's own hierarchy
    group=$(sed -n 's/^[0-9]*:\([^:]*,\)\{0,1\}cpu\(,[^:]*\)\{0,1\}://p' /proc/self/cgroup 2>/dev/null)
    quota=$(cat "/sys/fs/cgroup/cpu$group/cpu.cfs_quota_us" 2>/dev/null || echo -1)
    period=$(cat "/sys/fs/cgroup/cpu$group/cpu.cfs_period_us" 2>/dev/null || echo 1)
  fi
  case "$quota" in max | -1 | "") return 1 ;; esac
  echo $(((quota + period - 1) / period))
}
cores() {
  local count quota
  if [ -n "${SPANULO_TEST_CORES:-}" ]; then
    case "$SPANULO_TEST_CORES" in
      *[!0-9]* | 0*) echo "test: SPANULO_TEST_CORES=$SPANULO_TEST_CORES is not a count of cores" >&2
                     exit 2 ;;
    esac
    echo "$SPANULO_TEST_CORES"
    return
  fi
  count=$(nproc)
  if quota=$(cpu_quota) && [ "$quota" -lt "$count" ]; then count=$quota; fi
  echo "$count"
}
# Two more tests than cores: the Wine UI tests spend most of their time waiting for the
# program they drive, and would otherwise hold a core each.
jobs=$(($(cores) + 2))
echo "test: $((jobs - 2)) cores, $jobs tests at once" >&2
ctest --test-dir build/all --output-on-failure -j "$jobs" --timeout 600
