#!/usr/bin/env python3
"""The compile launcher that records each unit's cost: unit_stats.py LOG [NAME=VALUE...] COMMAND...

Runs COMMAND (the compiler, or the compiler cache and the compiler) and appends one line to LOG:
the object it builds, the wall time in seconds, the peak resident memory of the largest process
it ran in KiB, how it ended: "compiled", "cached" (the compiler cache answered, so the figures
are the cache's, not the compiler's) or "failed", and the CPU time in seconds (user and system)
of the processes it ran. The wall time also counts the time the unit waited: for a job slot of
a launcher the cache runs the compiler under, or for the cores of a loaded machine; the CPU time
is the compiler's own work. scripts/build_report.sh reads LOG.
NAME=VALUE arguments before COMMAND are set in its environment.
"""
import os
import resource
import subprocess
import sys
import tempfile
import time


def output_of(command):
    for i, arg in enumerate(command[:-1]):
        if arg == "-o":
            return command[i + 1]
    return "?"


def main():
    log, command = sys.argv[1], sys.argv[2:]
    env = os.environ.copy()
    while command and "=" in command[0] and not command[0].startswith(("/", ".")):
        name, value = command.pop(0).split("=", 1)
        env[name] = value
    stats = None
    if os.path.basename(command[0]) == "ccache":
        fd, stats = tempfile.mkstemp(prefix="unit_stats.")
        os.close(fd)
        env["CCACHE_STATSLOG"] = stats
    start = time.monotonic()
    try:
        code = subprocess.call(command, env=env)
        seconds = time.monotonic() - start
        usage = resource.getrusage(resource.RUSAGE_CHILDREN)
        peak_kb = usage.ru_maxrss
        cpu = usage.ru_utime + usage.ru_stime
        cached = False
        if stats:
            with open(stats, encoding="utf-8", errors="replace") as f:
                cached = any(line.strip() in ("direct_cache_hit", "preprocessed_cache_hit")
                             for line in f)
    finally:
        if stats:
            os.unlink(stats)
    result = "failed" if code != 0 else "cached" if cached else "compiled"
    line = f"{output_of(command)}\t{seconds:.2f}\t{peak_kb}\t{result}\t{cpu:.2f}\n".encode()
    # One write of a short line to a file opened for appending: parallel jobs do not interleave.
    fd = os.open(log, os.O_WRONLY | os.O_APPEND | os.O_CREAT, 0o644)
    try:
        os.write(fd, line)
    finally:
        os.close(fd)
    return code


if __name__ == "__main__":
    sys.exit(main())
