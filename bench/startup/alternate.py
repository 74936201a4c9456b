#!/usr/bin/env python3
"""Times whole programs side by side: every round runs each program once, in turn (the order
rotated from round to round), so a machine that speeds up or slows down during the run
weighs on every program alike. Each program writes the line "painted" to its standard
output once its window and every control on it have painted for the first time, and then
ends. For each run it takes the time from the start of the process to that line, the time
to the process's end, and the process's peak resident memory (from wait4), and prints the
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
    process = subprocess.Popen(command, stdout=subprocess.PIPE)
    line = process.stdout.readline()
    painted = time.perf_counter() - start
    process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    ended = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0 or line.strip() != b"painted":
        sys.exit(f"{shlex.join(command)} ended with {process.returncode} after {line!r}")
    return painted, ended, usage.ru_maxrss  # seconds, seconds, KiB


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--warmup", type=int, default=3)
    parser.add_argument("programs", nargs="+", metavar="NAME=COMMAND")
    args = parser.parse_args()
    programs = [(name, shlex.split(command))
                for name, command in (p.split("=", 1) for p in args.programs)]

    figures = {name: {"painted": [], "ended": [], "peak": []} for name, _ in programs}
    for round_number in range(args.warmup + args.runs):
        shift = round_number % len(programs)
        for name, command in programs[shift:] + programs[:shift]:
            run = run_once(command)
            if round_number >= args.warmup:
                for key, value in zip(("painted", "ended", "peak"), run):
                    figures[name][key].append(value)

    width = max(len(name) for name, _ in programs)
    median = statistics.median
    print(f"{args.runs} rounds, each program once a round; medians")
    for name, _ in programs:
        f = figures[name]
        print(f"  {name:<{width}}  first complete paint {median(f['painted']) * 1000:7.1f} ms"
              f"   whole run {median(f['ended']) * 1000:7.1f} ms"
              f"   peak memory {median(f['peak']) / 1024:6.1f} MiB")
    first = figures[programs[0][0]]
    for name, _ in programs[1:]:
        other = figures[name]
        ratio = {key: median(a / b for a, b in zip(first[key], other[key])) for key in first}
        print(f"  {programs[0][0]} / {name}: first paint {ratio['painted']:.2f},"
              f" whole run {ratio['ended']:.2f}, peak memory {ratio['peak']:.2f}")


if __name__ == "__main__":
    main()
