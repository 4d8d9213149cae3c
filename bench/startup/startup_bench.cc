// Start-up to the first scene: the built client against its own stand-in (--fixed-step --until
// scene-loaded --log-level warn, the consent accepted), timed from the spawn to the moment its
// line "client: first scene" is read from its output. The run goes on to its exit (the scene's
// model, the stop chain), which must be a success; `exit_ms`, the spawn to the exit, is a counter
// beside the client's own phases, so the repetitions' aggregates give each one's median. Manual
// time.
//
//   startup_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/process_run.h"
#include "support/temp_folder.h"

namespace {

constexpr std::string_view kFirstSceneLine = "client: first scene ";

// One run into `dataDir`; the video (a new guest's) plays for one frame. `watch` sees the output
// as it comes.
test_support::ProcessRun RunStartupClient(const std::string& dataDir,
                                          const test_support::OutputWatcher& watch = nullptr) {
  return test_support::RunProcess(
      {HEADLESS_CLIENT_PATH, "--data-dir", dataDir, "--fixed-step", "--until", "scene-loaded",
       "--log-level", "warn", "--answer", "native=Accept*1", "--video-frames", "1"},
      60, watch);
}

// The phases of "client: timing <ms> ms total: start <a>, authenticate <b>, ..., frames <n>" as
// counters; false when the line is missing.
bool CountStartupPhases(benchmark::State& state, const std::string& output) {
  const std::string_view marker = "client: timing ";
  const auto at = output.find(marker);
  if (at == std::string::npos) return false;
  std::string_view line(output);
  line = line.substr(at + marker.size());
  line = line.substr(0, line.find('\n'));
  const auto colon = line.find(": ");
  if (colon == std::string_view::npos) return false;
  state.counters["total_ms"] =
      std::strtod(std::string(line.substr(0, line.find(' '))).c_str(), nullptr);
  std::string_view rest = line.substr(colon + 2);
  while (!rest.empty()) {
    const auto comma = rest.find(", ");
    const std::string_view pair = rest.substr(0, comma);
    const auto space = pair.rfind(' ');
    if (space != std::string_view::npos) {
      state.counters[std::string(pair.substr(0, space))] =
          std::strtod(std::string(pair.substr(space + 1)).c_str(), nullptr);
    }
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 2);
  }
  return true;
}

// Times one run to its first scene's line; false (with the error reported) when it did not reach
// the first scene or did not end well.
bool TimeStartupRun(benchmark::State& state, const std::string& dataDir) {
  std::optional<std::chrono::steady_clock::time_point> firstScene;
  std::size_t searched = 0;  // the output before this holds no start of the line
  const auto begin = std::chrono::steady_clock::now();
  const test_support::ProcessRun run = RunStartupClient(dataDir, [&](const std::string& output) {
    if (firstScene) return;
    if (output.find(kFirstSceneLine, searched) != std::string::npos) {
      firstScene = std::chrono::steady_clock::now();
    } else if (output.size() >= kFirstSceneLine.size()) {
      searched = output.size() - kFirstSceneLine.size() + 1;
    }
  });
  const auto end = std::chrono::steady_clock::now();
  if (run.code != 0 || !firstScene || !CountStartupPhases(state, run.output)) {
    state.SkipWithError(
        ("the client did not reach its first scene (exit " + std::to_string(run.code) + ")")
            .c_str());
    return false;
  }
  state.counters["exit_ms"] = std::chrono::duration<double, std::milli>(end - begin).count();
  state.SetIterationTime(std::chrono::duration<double>(*firstScene - begin).count());
  return true;
}

// A returning device: bundles and package cached by one run before the timed ones.
void BM_StartupWarm(benchmark::State& state) {
  test_support::TempFolder data;
  const std::string dataDir = (data / "data").string();
  if (RunStartupClient(dataDir).code != 0) {
    state.SkipWithError("the priming run failed");
    return;
  }
  for (auto _ : state) {
    if (!TimeStartupRun(state, dataDir)) return;
  }
}
BENCHMARK(BM_StartupWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A new guest each time: the chain, the consent, the default bundles downloaded, the video.
void BM_StartupCold(benchmark::State& state) {
  test_support::TempFolder data;
  int run = 0;
  for (auto _ : state) {
    if (!TimeStartupRun(state, (data / ("data-" + std::to_string(run++))).string())) return;
  }
}
BENCHMARK(BM_StartupCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
