#!/usr/bin/env bash
# The slowest translation units of a build, with their peak compiler memory:
#   scripts/build_report.sh [build dir, default build/default] [--top N] [--check] [--heavy]
#                           [--weights]
# Every compile notes its figures in the build folder's unit_stats.log (scripts/unit_stats.py);
# this reads the latest figures of each unit and weighs and ranks the units by the compiler's CPU
# time: the wall time, shown beside it, also counts a wait for a job slot or for the cores of a
# loaded machine. A line of a log written before the CPU time was noted counts its wall time as
# its CPU time, and the report says how many units it holds so (build them again to measure
# them). A unit the compiler cache answered keeps the figures of the compile before, when the
# log has them. --check fails when a unit took over 25 s of CPU time or 1.2 GB, the budget of one
# translation unit. A batch (a weighed batch of the default build, or a batch of a batched build),
# listed by its file in the build folder, is held to a budget that scales with its sources: the
# estimate cmake/weighed_batches.cmake makes of a batch whose every source is at the budget, the
# budget of one unit and six tenths of it for each further source (a batch of 3 sources: 55 s and
# 2.6 GB), so a batch over it holds a source over the budget of one. --heavy prints, in place of the report, the units
# over 1.15 GB in the form of cmake/heavy_units.cmake, which compiles them in the heavy job pool:
# each unit by its last measured compile, and the units the list names that the log has no
# measured compile of stay in it, named on stderr (compile them with CCACHE_RECACHE=1).
# --weights prints, in place of the report, each unit's last measured compile in the form of
# cmake/unit_weights.txt, from which the default build groups sources into batches: a unit the
# log has no compile of on its own (it was compiled in a batch) keeps the figures listed before.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/default
top=20
check=0
heavy=0
weights=0
while [ $# -gt 0 ]; do
  case "$1" in
    --top) top=$2; shift 2 ;;
    --check) check=1; shift ;;
    --heavy) heavy=1; shift ;;
    --weights) weights=1; shift ;;
    -*) echo "usage: scripts/build_report.sh [build dir] [--top N] [--check] [--heavy] [--weights]" >&2
        exit 2 ;;
    *) build=$1; shift ;;
  esac
done
log="$build/unit_stats.log"
if [ ! -f "$log" ]; then
  echo "no $log: build first (every compile through scripts/unit_stats.py notes its figures)" >&2
  exit 2
fi
exec python3 - "$log" "$top" "$check" "$heavy" "$weights" <<'PY'
import os
import re
import sys

log, top = sys.argv[1], int(sys.argv[2])
check, heavy, weights = (flag == "1" for flag in sys.argv[3:6])
build = os.path.dirname(log)
MAX_SECONDS, MAX_BYTES = 25.0, 1.2e9
# The light pool sets aside 1000 MiB a job; a unit a little over it is evened out by the nine in
# ten under 0.75 GB, and a heavy pool of dozens of units would hold a cold build up.
HEAVY_BYTES = 1.15e9
# A compiler cache's answer peaks at a few tens of MB (ccache itself), the lightest compile of the
# project at over 100: a "compiled" line under this holds the figures of a cache that answered
# unnoticed (one that kept no statistics log, or a launcher before the cache's answers were told
# apart), and a light unit taken for a cache answer loses nothing the heavy list needs.
MIN_COMPILE_BYTES = 64e6

# measured: unit -> (CPU seconds, peak bytes, wall seconds); wall_only: the units whose figures
# come from a line without the CPU time.
measured, cached, failed, wall_only = {}, set(), set(), set()
with open(log, encoding="utf-8", errors="replace") as f:
    for line in f:
        parts = line.rstrip("\n").split("\t")
        if len(parts) == 4:
            unit, wall, peak_kb, result = parts
            cpu = None
        elif len(parts) == 5:
            unit, wall, peak_kb, result, cpu = parts
        else:
            continue
        unit = re.sub(r"\.o$", "", unit)
        if re.search(r"(^|/)CMakeFiles/[^/]+\.dir/Unity/", unit):
            # A batch of a batched build: named by its file in the build folder, which lists
            # the sources it includes.
            unit = os.path.join(build, unit)
        elif re.search(r"(^|/)CMakeFiles/[^/]+\.dir/batches/", unit):
            # A batch of the weighed batches (cmake/weighed_batches.cmake): its file in the
            # target's build folder.
            unit = os.path.join(build, re.sub(r"CMakeFiles/[^/]+\.dir/", "", unit))
        else:
            # [<folder>/]CMakeFiles/<target>.dir/<source> names the source below the project's
            # root (a sub-folder's targets, such as the benchmarks', below that folder).
            unit = re.sub(r"^(.*/)?CMakeFiles/[^/]+\.dir/", r"\1", unit)
        if "/compile_fail/" in unit:
            continue  # the compile-fail tests' sources fail by design
        peak = int(peak_kb) * 1024
        if result == "compiled" and peak >= MIN_COMPILE_BYTES:
            measured[unit] = (float(wall if cpu is None else cpu), peak, float(wall))
            if cpu is None:
                wall_only.add(unit)
            else:
                wall_only.discard(unit)
            cached.discard(unit)
            failed.discard(unit)
        elif result in ("compiled", "cached"):
            cached.add(unit)
        else:
            failed.add(unit)

# A source deleted or moved since its compile is no unit of the tree any more.
measured = {u: m for u, m in measured.items() if os.path.exists(u)}
wall_only &= measured.keys()
rows = sorted(measured.items(), key=lambda kv: kv[1][0], reverse=True)
batches = {u for u in measured if "/Unity/" in u}
weighed = {u for u in measured if re.match(re.escape(build) + r"/(.*/)?batches/", u)}


def sources_of(unit):
    """How many sources a unit compiles: the sources a batch's file includes, 1 for a source."""
    if unit not in batches and unit not in weighed:
        return 1
    with open(unit, encoding="utf-8", errors="replace") as f:
        return max(1, len(re.findall(r'^#include "', f.read(), re.MULTILINE)))


# The share of the budget each source of a batch beside its heaviest adds to the batch's budget:
# the share cmake/weighed_batches.cmake estimates a batch by.
BATCH_SHARE = 0.6


def budget_of(unit):
    scale = 1 + BATCH_SHARE * (sources_of(unit) - 1)
    return MAX_SECONDS * scale, MAX_BYTES * scale


def over_budget(unit):
    seconds, peak, _ = measured[unit]
    max_seconds, max_bytes = budget_of(unit)
    return seconds > max_seconds or peak > max_bytes


if weights:
    units = {u: m[:2] for u, m in measured.items() if u not in batches and u not in weighed}
    try:
        with open("cmake/unit_weights.txt", encoding="utf-8") as f:
            for line in f:
                fields = line.split()
                if len(fields) == 3 and not line.startswith("#"):
                    unit, seconds, mib = fields
                    if unit not in units and os.path.exists(unit):
                        units[unit] = (float(seconds), int(mib) * 1024 * 1024)
    except FileNotFoundError:
        pass
    print("# Each unit's last compile on its own: unit, compiler CPU seconds, peak compiler memory")
    print("# in MiB")
    print("# (scripts/build_report.sh --weights). cmake/weighed_batches.cmake groups by them.")
    for unit in sorted(units):
        seconds, peak = units[unit]
        print(f"{unit} {seconds:.1f} {round(peak / 1024 / 1024)}")
    if wall_only & units.keys():
        print(f"{len(wall_only & units.keys())} units are weighed by their wall time: {log} has "
              "no CPU time of them; build them again to measure it", file=sys.stderr)
    sys.exit(0)
if heavy:
    measured = {u: m for u, m in measured.items() if u not in batches and u not in weighed}
    # The list in force: a unit it names that this log never measured may be heavy still.
    listed = []
    try:
        with open("cmake/heavy_units.cmake", encoding="utf-8") as f:
            listed = re.findall(r"^\s+([^\s#()]+)\s*(?:#.*)?$", f.read(), re.MULTILINE)
    except FileNotFoundError:
        pass
    unmeasured = sorted(u for u in set(listed) if u not in measured and os.path.exists(u))
    units = {u for u, (_, p, _) in measured.items() if p > HEAVY_BYTES} | set(unmeasured)
    print("# The units measured over 1.15 GB of compiler memory (scripts/build_report.sh --heavy):")
    print("# they compile in the heavy job pool.")
    print("set(GAMECLIENT_HEAVY_UNITS")
    for unit in sorted(units):
        note = "  # no measured compile: kept from the list before" if unit in unmeasured else ""
        print(f"    {unit}{note}")
    print(")")
    if unmeasured:
        print(f"{len(unmeasured)} listed units have no measured compile in {log} and stay "
              "listed; compile them with CCACHE_RECACHE=1 to measure them:", file=sys.stderr)
        for unit in unmeasured:
            print(f"  {unit}", file=sys.stderr)
    sys.exit(0)
total = sum(s for s, _, _ in measured.values())
print(f"{len(measured)} units measured ({total:.0f} s of compiler CPU time), "
      f"{len(cached)} last answered by the compiler cache, {len(failed)} last failed")
if wall_only:
    print(f"{len(wall_only)} units measured by their wall time only (marked w: logged before the "
          "CPU time was noted); build them again to measure their CPU time")
print(f"{'CPU s':>8} {'wall s':>8} {'peak MB':>8}  unit")
for unit, (seconds, peak, wall) in rows[:top]:
    mark = " *" if over_budget(unit) else ""
    mark += " w" if unit in wall_only else ""
    print(f"{seconds:8.1f} {wall:8.1f} {peak / 1e6:8.0f}  {unit}{mark}")
grouped = batches | weighed
if grouped:
    largest = max(grouped, key=lambda u: measured[u][1])
    print(f"{len(grouped)} of the units are batches, each held to the budget of one unit and "
          f"{BATCH_SHARE:.1f} of it for each source beside its first: the largest took "
          f"{measured[largest][1] / 1e6:.0f} MB of its {budget_of(largest)[1] / 1e6:.0f} "
          f"({largest})")
over = [u for u, _ in rows if over_budget(u)]
heavy = sum(1 for u, (_, p, _) in measured.items() if p > budget_of(u)[1])
slow = sum(1 for u, (s, _, _) in measured.items() if s > budget_of(u)[0])
print(f"over budget (*, {MAX_SECONDS:.0f} s or {MAX_BYTES / 1e9:.1f} GB a unit, scaled by a "
      f"batch's sources): {len(over)} units ({slow} slower, {heavy} larger)")
if check and over:
    print(f"over budget: {', '.join(over)}", file=sys.stderr)
    sys.exit(1)
PY
