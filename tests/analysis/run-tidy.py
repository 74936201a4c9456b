#!/usr/bin/env python3
"""Runs clang-tidy once on each of our files in a build's compile commands.

    run-tidy.py <build dir> <work dir> <file regex> <run-clang-tidy> [its options...]

A build compiles some files more than once (the program's main window goes into the
program, its test build and three test executables), and clang-tidy, given a file, checks
it once for every command that compiles it. So the commands are cut to the first one for
each file whose path matches the regex, written to the work dir's compile_commands.json,
and run-clang-tidy checks exactly those files. The flags with which GCC makes a small
program are left out of them: clang knows some of them not at all, and others it ignores
with a warning, which the analysis would count as a finding.
"""
import json
import os
import re
import shlex
import sys

GCC_CODE_SIZE_FLAG = re.compile(
    r"-flto=.*|-ffat-lto-objects|-finline-limit=.*|-fno-align-.*|-fno-reorder-blocks-and-partition")


def for_clang(command):
    if "arguments" in command:
        arguments = command["arguments"]
    else:
        arguments = shlex.split(command.pop("command"))
    command["arguments"] = [a for a in arguments if not GCC_CODE_SIZE_FLAG.fullmatch(a)]
    return command


def own_commands(build_dir, pattern):
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    first = {}
    for command in commands:
        path = os.path.normpath(os.path.join(command["directory"], command["file"]))
        if pattern.search(path) and path not in first:
            first[path] = for_clang(dict(command, file=path))
    return first


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    build_dir, work_dir, regex, runner, *options = sys.argv[1:]
    commands = own_commands(build_dir, re.compile(regex))
    if not commands:
        sys.exit(f"run-tidy: no file in {build_dir}/compile_commands.json matches {regex}")
    os.makedirs(work_dir, exist_ok=True)
    with open(os.path.join(work_dir, "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump(list(commands.values()), f, indent=1)
    print(f"run-tidy: {len(commands)} files", flush=True)
    # Each file as a regex of its own exact path, as run-clang-tidy takes them.
    files = ["^" + re.escape(path) + "$" for path in sorted(commands)]
    os.execvp(runner, [runner, *options, "-p", work_dir, *files])


if __name__ == "__main__":
    main()
