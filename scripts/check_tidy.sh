#!/usr/bin/env bash
# Runs clang-tidy 14 (checks: .clang-tidy, tests/.clang-tidy) over every translation unit of a
# configured build: scripts/check_tidy.sh [build dir, default build/default]. Any finding fails.
# The compile-fail sources are left out: they are meant not to compile.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "no $build/compile_commands.json: configure first (cmake --preset default)" >&2
  exit 2
fi
# As many at once as cores and memory allow: one run takes up to 2.1 GiB.
memory_kb=$(awk '/^MemTotal:/ {print $2}' /proc/meminfo)
jobs=$((memory_kb / (2500 * 1024)))
if [ "$jobs" -gt "$(nproc)" ]; then jobs=$(nproc); fi
if [ "$jobs" -lt 1 ]; then jobs=1; fi
run-clang-tidy-14 -p "$build" -j "${TIDY_JOBS:-$jobs}" -quiet '^(?!.*/compile_fail/).*$'
