#!/usr/bin/env bash
# Runs clang-tidy 14 (checks: .clang-tidy, tests/.clang-tidy) over every translation unit of a
# configured build: scripts/check_tidy.sh [build dir, default build/default] [file regex, to check
# only the units it matches]. Any finding fails.
# The compile-fail sources are left out: they are meant not to compile. A unit whose exact input
# was clean before, on this machine or where .ci/tidy-clean-keys was written, is not checked again;
# a run over all units writes that file anew, to commit with the change (scripts/tidy_cached.py
# says how a unit's input is known). A batch of the weighed batches is checked as the sources it
# includes, each with its own command (scripts/unbatched_commands.py).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
shift || true
if [ ! -f "$build/compile_commands.json" ]; then
  echo "no $build/compile_commands.json: configure first (cmake --preset default)" >&2
  exit 2
fi
# As many at once as cores and memory allow: one run takes up to 2.1 GiB.
memory_kb=$(awk '/^MemTotal:/ {print $2}' /proc/meminfo)
jobs=$((memory_kb / (2500 * 1024)))
if [ "$jobs" -gt "$(nproc)" ]; then jobs=$(nproc); fi
if [ "$jobs" -lt 1 ]; then jobs=1; fi
python3 scripts/unbatched_commands.py "$build" "$build/tidy"
python3 scripts/tidy_cached.py "$build/tidy" "${TIDY_JOBS:-$jobs}" "$@"
