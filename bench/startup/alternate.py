#!/usr/bin/env python3
"""Times whole programs side by side: every round runs each program once, in turn (the order
rotated from round to round), so a machine that speeds up or slows down during the run
weighs on every program alike. For each run it takes the wall time from the start of the
process to its end and the process's peak resident memory (from wait4), and prints the
medians and, for the first program against each of the others, the median of the ratios of
the runs of one round.

usage: alternate.py [--runs N] [--warmup N] NAME=COMMAND [NAME=COMMAND ...]
"""
import argparse
import os
import shlex
import statistics
import subprocess
import sys
import time


def run_once(command):
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"{shlex.join(command)} ended with {process.returncode}")
    return wall, usage.ru_maxrss  # seconds, KiB


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--warmup", type=int, default=3)
    parser.add_argument("programs", nargs="+", metavar="NAME=COMMAND")
    args = parser.parse_args()
    programs = [(name, shlex.split(command))
                for name, command in (p.split("=", 1) for p in args.programs)]

    times = {name: [] for name, _ in programs}
    peaks = {name: [] for name, _ in programs}
    for round_number in range(args.warmup + args.runs):
        shift = round_number % len(programs)
        for name, command in programs[shift:] + programs[:shift]:
            wall, peak = run_once(command)
            if round_number >= args.warmup:
                times[name].append(wall)
                peaks[name].append(peak)

    width = max(len(name) for name, _ in programs)
    print(f"{args.runs} rounds, each program once a round; medians")
    for name, _ in programs:
        print(f"  {name:<{width}}  start to first paint {statistics.median(times[name]) * 1000:7.1f} ms"
              f"   peak memory {statistics.median(peaks[name]) / 1024:6.1f} MiB")
    first = programs[0][0]
    for name, _ in programs[1:]:
        time_ratio = statistics.median(a / b for a, b in zip(times[first], times[name]))
        peak_ratio = statistics.median(a / b for a, b in zip(peaks[first], peaks[name]))
        print(f"  {first} / {name}: time {time_ratio:.2f}, peak memory {peak_ratio:.2f}")


if __name__ == "__main__":
    main()
