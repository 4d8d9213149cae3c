#!/usr/bin/env python3
"""The compile launcher's figures (scripts/unit_stats.py) and the report that reads them
(scripts/build_report.sh): CPU time beside the wall time, and the units weighed by the CPU time."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
UNIT_STATS = os.path.join(ROOT, "scripts", "unit_stats.py")
BUILD_REPORT = os.path.join(ROOT, "scripts", "build_report.sh")

# A compiler whose work runs in a process of its own below it, as the compiler runs below the
# cache: the launcher must count the grandchild's CPU time.
FAKE_COMPILER = textwrap.dedent("""\
    import subprocess, sys
    subprocess.check_call([sys.executable, "-c",
        "import time\\nwhile time.process_time() < 0.3: pass"])
    sys.exit(int(sys.argv[-1]))
    """)

# Sources of the tree: the report keeps only units that still exist.
SLOW_WAIT = "src/game/models/gameplay/static_data.cc"
BUSY = "src/game/models/gameplay/static_data_service.cc"
OLD_LOG = "src/game/models/commands/base_user_logic_cmd.cc"
REMEASURED = "src/game/models/commands/base_game_logic_cmd.cc"
MIB = 1024


def obj(source):
    return f"CMakeFiles/game.dir/{source}.o"


class UnitStatsTest(unittest.TestCase):
    def run_launcher(self, code):
        with tempfile.TemporaryDirectory() as tmp:
            compiler = os.path.join(tmp, "compiler.py")
            with open(compiler, "w", encoding="utf-8") as f:
                f.write(FAKE_COMPILER)
            log = os.path.join(tmp, "unit_stats.log")
            result = subprocess.run([sys.executable, UNIT_STATS, log, "FAKE_SETTING=1",
                                     sys.executable, compiler, "-o", "unit.cc.o", str(code)])
            with open(log, encoding="utf-8") as f:
                return result.returncode, f.read().splitlines()

    def test_logs_the_cpu_time_of_the_compilers_own_processes(self):
        code, lines = self.run_launcher(0)
        self.assertEqual(code, 0)
        self.assertEqual(len(lines), 1)
        unit, wall, peak_kb, result, cpu = lines[0].split("\t")
        self.assertEqual((unit, result), ("unit.cc.o", "compiled"))
        self.assertGreater(int(peak_kb), 0)
        # The grandchild's work counts, and nothing but the processes' own work: the CPU time
        # stays within the wall time.
        self.assertGreaterEqual(float(cpu), 0.3)
        self.assertLessEqual(float(cpu), float(wall) + 0.05)

    def test_a_failed_compile_keeps_its_exit_code_and_figures(self):
        code, lines = self.run_launcher(3)
        self.assertEqual(code, 3)
        fields = lines[0].split("\t")
        self.assertEqual(fields[3], "failed")
        self.assertGreaterEqual(float(fields[4]), 0.3)


class BuildReportTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.build = self.tmp.name
        lines = [
            # unit, wall s, peak KiB, result[, CPU s]
            (obj(SLOW_WAIT), "94.00", str(400 * MIB), "compiled", "9.00"),
            (obj(BUSY), "20.00", str(500 * MIB), "compiled", "18.50"),
            (obj(OLD_LOG), "30.00", str(300 * MIB), "compiled"),
            (obj(REMEASURED), "50.00", str(300 * MIB), "compiled"),
            (obj(REMEASURED), "12.00", str(310 * MIB), "compiled", "4.00"),
            # A cache's answer keeps the figures before.
            (obj(BUSY), "0.10", str(20 * MIB), "cached", "0.05"),
        ]
        with open(os.path.join(self.build, "unit_stats.log"), "w", encoding="utf-8") as f:
            f.writelines("\t".join(line) + "\n" for line in lines)

    def tearDown(self):
        self.tmp.cleanup()

    def report(self, *args):
        return subprocess.run(["bash", BUILD_REPORT, self.build, *args], capture_output=True,
                              text=True)

    def test_ranks_by_cpu_time_with_the_wall_time_beside_it(self):
        result = self.report()
        self.assertEqual(result.returncode, 0, result.stderr)
        rows = [line.split() for line in result.stdout.splitlines() if "src/" in line]
        self.assertEqual([row[3] for row in rows], [OLD_LOG, BUSY, SLOW_WAIT, REMEASURED])
        cases = {  # unit: CPU s, wall s, marks
            OLD_LOG: ("30.0", "30.0", ["*", "w"]),
            BUSY: ("18.5", "20.0", []),
            SLOW_WAIT: ("9.0", "94.0", []),
            REMEASURED: ("4.0", "12.0", []),
        }
        for row in rows:
            with self.subTest(unit=row[3]):
                cpu, wall, marks = cases[row[3]]
                self.assertEqual((row[0], row[1], row[4:]), (cpu, wall, marks))
        self.assertIn("1 units measured by their wall time only", result.stdout)
        self.assertIn("62 s of compiler CPU time", result.stdout)
        self.assertIn("over budget (*, 25 s or 1.2 GB a unit, scaled by a batch's sources): 1 units "
                      "(1 slower, 0 larger)", result.stdout)

    def test_check_holds_the_cpu_time_to_the_budget_not_the_wait(self):
        self.assertEqual(self.report("--check").returncode, 1)  # the old log's 30 s
        with open(os.path.join(self.build, "unit_stats.log"), "a", encoding="utf-8") as f:
            f.write(f"{obj(OLD_LOG)}\t80.00\t{300 * MIB}\tcompiled\t7.00\n")
        result = self.report("--check")
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertNotIn("wall time only", result.stdout)

    def add_batch(self, path, sources, *figures):
        """A batch file of the build folder that includes `sources` of the tree, compiled with
        `figures` (CPU s, peak MiB)."""
        with open(os.path.join(self.build, path), "w", encoding="utf-8") as f:
            f.write("// A batch\n" + "".join(f'#include "src/s{i}.cc"\n' for i in range(sources)))
        cpu, mib = figures
        # A weighed batch's object is named from its target's folder, its file from the build's.
        unit = path if "Unity" in path else os.path.join("CMakeFiles", "game.dir", path)
        with open(os.path.join(self.build, "unit_stats.log"), "a", encoding="utf-8") as f:
            f.write(f"{unit}.o\t{cpu}\t{mib * MIB}\tcompiled\t{cpu}\n")

    def test_check_holds_a_batch_to_a_budget_scaled_by_its_sources(self):
        # The old log's unit over budget goes: only the batches are held here.
        with open(os.path.join(self.build, "unit_stats.log"), "a", encoding="utf-8") as f:
            f.write(f"{obj(OLD_LOG)}\t8.00\t{300 * MIB}\tcompiled\t7.00\n")
        unity = os.path.join("CMakeFiles", "game_tests.dir", "Unity")
        os.makedirs(os.path.join(self.build, "batches", "src", "game"))
        os.makedirs(os.path.join(self.build, unity))
        self.add_batch(os.path.join("batches", "src", "game", "a.batch3.cc"), 3, 50.0, 2000)
        self.add_batch(os.path.join(unity, "unity_0_cxx.cxx"), 8, 130.0, 2300)
        result = self.report("--check")
        self.assertEqual(result.returncode, 0, result.stdout)  # 55 s and 2.64 GB; 130 s, 6.24 GB
        self.assertIn("2 of the units are batches", result.stdout)
        cases = [  # batch, sources, CPU s, MiB: each just over its scaled budget
            (os.path.join("batches", "src", "game", "b.batch2.cc"), 2, 40.5, 1000),
            (os.path.join("batches", "src", "game", "c.batch3.cc"), 3, 20.0, 2600),
            (os.path.join(unity, "unity_1_cxx.cxx"), 8, 131.0, 1500),
            (os.path.join("batches", "src", "game", "d.batch2.cc"), 1, 26.0, 500),
        ]
        for path, sources, cpu, mib in cases:
            with self.subTest(batch=path):
                self.add_batch(path, sources, cpu, mib)
                result = self.report("--check")
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(os.path.join(self.build, path), result.stderr)
                self.assertIn(" *", next(line for line in result.stdout.splitlines()
                                         if line.endswith(path + " *")))
                os.remove(os.path.join(self.build, path))  # gone from the tree: not held

    def test_ci_fails_on_a_unit_over_the_budget(self):
        """The report stage of .ci/run, run over this build folder, fails on the old log's unit
        over 25 s."""
        with open(os.path.join(ROOT, ".ci", "run"), encoding="utf-8") as f:
            stage = next(line.split()[2:] for line in f if line.startswith("stage report "))
        self.assertIn("build/default", stage)
        command = [self.build if arg == "build/default" else arg for arg in stage]
        result = subprocess.run(["bash", *command], cwd=ROOT, capture_output=True, text=True)
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertIn(OLD_LOG, result.stderr)

    def test_weights_are_cpu_seconds(self):
        result = self.report("--weights")
        self.assertEqual(result.returncode, 0, result.stderr)
        weights = {f[0]: f[1:] for f in map(str.split, result.stdout.splitlines())
                   if len(f) == 3 and not f[0].startswith("#")}
        self.assertEqual(weights[SLOW_WAIT], ["9.0", "400"])
        self.assertEqual(weights[BUSY], ["18.5", "500"])
        self.assertEqual(weights[REMEASURED], ["4.0", "310"])
        self.assertEqual(weights[OLD_LOG], ["30.0", "300"])
        self.assertIn("1 units are weighed by their wall time", result.stderr)


if __name__ == "__main__":
    unittest.main()
