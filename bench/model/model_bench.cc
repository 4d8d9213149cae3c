// The gameplay model's hot paths: one Normalize call that processes 10,000 due timed events, the
// user thread's idle light tick, and reading and merging a full-state reply into a held
// UserGameData.
//
// The normalizer runs over a minimal target (plain fields and the per-interval arithmetic) and
// eleven parts, so the figures are the normalizer's own: selection, shells, the service pulls of
// each shell. The full-state reply is written from the real records with every part filled.
// Each benchmark checks its result once before it times.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/app/service_cache.h"
#include "game/models/gameplay/normalization/n_event.h"
#include "game/models/gameplay/normalization/normalizable.h"
#include "game/models/gameplay/normalization/normalization_target.h"
#include "game/models/gameplay/normalization/normalizer.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "model/full_state.h"
#include "support/fake_gameplay_model.h"
#include "support/fake_time_service.h"
#include "support/scoped_service.h"

namespace {

using game::IGameplayModel;

const base::DateTime kOrigin(2026, 12, 28, 10, 0, 0);

// The player's values as fields; the effects do the arithmetic of the real ones.
class BenchTarget final : public game::INormalizationTarget {
 public:
  std::span<const game::LazyNormalizable> Normalizables(IGameplayModel& /*model*/) override {
    return normalizables;
  }
  base::DateTime Time(IGameplayModel& /*model*/) override { return time; }
  void SetTime(IGameplayModel& /*model*/, base::DateTime value) override { time = value; }
  game::FullModeState Snapshot(IGameplayModel& /*model*/) override {
    return {time, health, 0, 0, energy};
  }
  void Restore(IGameplayModel& /*model*/, const game::FullModeState& state) override {
    time = state.NormalizationTime;
    health = state.Health;
    energy = state.Energy;
  }
  void Announce(IGameplayModel& /*model*/) override { ++announced; }
  base::DateTime StatsNormalizationBoundTime(IGameplayModel& /*model*/) override {
    return base::DateTime::MaxValue();
  }
  bool OfflineHealthNormalizationEnabled(IGameplayModel& /*model*/) override { return false; }
  void NormalizeHealth(IGameplayModel& /*model*/, base::DateTime from, base::DateTime to,
                       bool /*offline*/) override {
    const double damage = 0.5 * (to - from).TotalMinutes();
    health = damage < health ? health - damage : 0;
  }
  void NormalizeEnergy(IGameplayModel& /*model*/, base::DateTime from, base::DateTime to,
                       bool /*withTransports*/) override {
    const double delta = 2 * (to - from).TotalMinutes();
    energy += delta < 100 - energy ? delta : 100 - energy;
  }
  void NormalizeCrafting(IGameplayModel& /*model*/, base::DateTime from,
                         base::DateTime to) override {
    crafted += (to - from).TotalSeconds();
  }
  void ProcessDying(IGameplayModel& /*model*/, base::DateTime /*to*/) override {}
  void TrackOnlineTime(IGameplayModel& /*model*/, base::DateTime from, base::DateTime to) override {
    online += (to - from).TotalSeconds();
  }

  std::vector<game::LazyNormalizable> normalizables;
  base::DateTime time = kOrigin;
  double health = 1e9;
  double energy = 0;
  double crafted = 0;
  double online = 0;
  int64_t announced = 0;
};

// Offers the next of `count` events one second apart, starting one second after the origin.
class SecondsPart final : public game::INormalizable<IGameplayModel> {
 public:
  std::unique_ptr<game::INEvent<IGameplayModel>> GetNextEvent(IGameplayModel& /*model*/,
                                                              base::DateTime time) override {
    if (next >= count) return nullptr;
    const base::DateTime due = kOrigin + base::TimeSpan::FromSeconds(next + 1);
    if (due > time) return nullptr;
    return std::make_unique<Event>(due, *this);
  }

  int64_t next = 0;
  int64_t count = 0;

 private:
  class Event final : public game::NEventBase<IGameplayModel> {
   public:
    Event(base::DateTime time, SecondsPart& part) : NEventBase(time), _part(part) {}

   protected:
    void OnPostProcess(IGameplayModel& /*model*/, base::DateTime /*from*/) override {
      ++_part.next;
    }

   private:
    SecondsPart& _part;
  };
};

// A part with nothing due.
class IdlePart final : public game::INormalizable<IGameplayModel> {
 public:
  std::unique_ptr<game::INEvent<IGameplayModel>> GetNextEvent(IGameplayModel& /*model*/,
                                                              base::DateTime /*time*/) override {
    return nullptr;
  }
};

struct NormalizerSetup {
  NormalizerSetup() {
    for (int i = 0; i < 10; ++i) {
      target->normalizables.emplace_back([this](IGameplayModel&) { return &idle; });
    }
    // The last of the eleven, as the list's later parts win ties.
    target->normalizables.emplace_back([this](IGameplayModel&) { return &events; });
  }

  core::test::ScopedService<game::ServerSettingsService> serverSettings{
      game::ServerSettingsService::Create()};
  core::test::ScopedService<game::IStaticDataService> staticData{
      std::make_shared<game::StaticDataService>()};
  game::test::FakeGameplayModel model;
  std::shared_ptr<game::test::FakeTimeService> clock =
      std::make_shared<game::test::FakeTimeService>();
  std::shared_ptr<BenchTarget> target = std::make_shared<BenchTarget>();
  IdlePart idle;
  SecondsPart events;
  game::Normalizer normalizer{clock, target};
};

void BM_Normalize10000DueEvents(benchmark::State& state) {
  NormalizerSetup setup;
  setup.events.count = 10'000;
  const base::DateTime to =
      kOrigin + base::TimeSpan::FromSeconds(10'000) + base::TimeSpan::FromMilliseconds(500);
  setup.normalizer.Normalize(setup.model, to, false);
  if (setup.events.next != 10'000 || setup.target->announced == 0 ||
      std::abs(setup.target->crafted - 10'000.5) > 1e-3) {
    state.SkipWithError("the call did not process the 10,000 events up to its time");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    setup.events.next = 0;
    setup.target->time = kOrigin;
    state.ResumeTiming();
    benchmark::DoNotOptimize(setup.normalizer.Normalize(setup.model, to, false));
  }
  if (setup.events.next != 10'000) state.SkipWithError("not every event was processed");
  state.counters["per_event"] = benchmark::Counter(
      10'000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Normalize10000DueEvents)->Unit(benchmark::kMillisecond);

// The user thread's tick when nothing is due and the whole second was already stepped to.
void BM_IdleLightTick(benchmark::State& state) {
  NormalizerSetup setup;
  setup.target->time = kOrigin + base::TimeSpan::FromSeconds(5);
  const base::DateTime now =
      kOrigin + base::TimeSpan::FromSeconds(5) + base::TimeSpan::FromMilliseconds(350);
  const base::DateTime stepped = setup.target->time;
  setup.normalizer.Normalize(setup.model, now, true);
  if (setup.target->announced != 0 || setup.target->time != stepped) {
    state.SkipWithError("the idle tick changed the state");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(setup.normalizer.Normalize(setup.model, now, true));
  }
  if (setup.target->announced != 0) state.SkipWithError("the idle tick changed the state");
}
BENCHMARK(BM_IdleLightTick);

// Many entries in every part; the scenes' objects make most of the text, as in a player's state.
// The list merges match their records pairwise (quadratic), so the lists hold thousands, not the
// scenes' hundred thousands.
constexpr bench::FullStateSize kFullStateSize{
    .ObjectsPerScene = 8'000, .PveScenes = 20, .Entries = 2'000};

// Empty when `data` has the expected counts and writes the reply's text again; else what differs.
std::string Compare(const char* what, const game::UserGameData* data,
                    const bench::PartCounts& expected, const std::string& reply) {
  if (!data) return std::string(what) + " gave no state";
  const bench::PartCounts counts = bench::CountParts(*data);
  for (size_t i = 0; i < expected.size(); ++i) {
    if (i >= counts.size() || counts[i] != expected[i]) {
      return std::string(what) + " changed " + std::string(expected[i].first) + ": " +
             std::to_string(expected[i].second) + " expected, " +
             (i < counts.size() ? std::to_string(counts[i].second) : std::string("none"));
    }
  }
  if (json::ToJsonStr(*data) != reply) return std::string(what) + " does not write the reply again";
  return {};
}

// Reads a full-state reply and merges it into the held state. The reply is the JSON library's
// text of a state with every part and member filled (full_state.h), so the reader reads all of it.
// Before timing, the read and the merge are checked once: the counts of every part's entries are
// the generated ones, and the state written again is the reply's text.
void BM_ReadAndMergeFullState(benchmark::State& state) {
  const auto generated = bench::GenerateFullState(kFullStateSize);
  const bench::PartCounts expected = bench::CountParts(*generated);
  const std::string reply = json::ToJsonStr(generated);
  game::test::FakeGameplayModel model;
  auto read = [&reply] { return json::FromJsonStr<std::shared_ptr<game::UserGameData>>(reply); };
  auto held = read();
  if (const std::string fault = Compare("the read", held.get(), expected, reply); !fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  auto second = read();
  if (!second) {
    state.SkipWithError("the second read gave no state");
    return;
  }
  held->Update(model.user, *second);
  if (const std::string fault = Compare("the merge", held.get(), expected, reply); !fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  for (auto _ : state) {
    auto incoming = read();
    held->Update(model.user, *incoming);
    benchmark::DoNotOptimize(held->Revision);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply.size()));
  state.counters["MB"] = static_cast<double>(reply.size()) / (1 << 20);
}
BENCHMARK(BM_ReadAndMergeFullState)->Unit(benchmark::kMillisecond);

// The plain typed read of the same reply, the baseline of the read and merge above: each
// iteration reads a new state and frees it. Checked once as the read above is.
void BM_ReadFullState(benchmark::State& state) {
  const auto generated = bench::GenerateFullState(kFullStateSize);
  const bench::PartCounts expected = bench::CountParts(*generated);
  const std::string reply = json::ToJsonStr(generated);
  auto read = [&reply] { return json::FromJsonStr<std::shared_ptr<game::UserGameData>>(reply); };
  if (const std::string fault = Compare("the read", read().get(), expected, reply);
      !fault.empty()) {
    state.SkipWithError(fault.c_str());
    return;
  }
  for (auto _ : state) {
    auto incoming = read();
    benchmark::DoNotOptimize(incoming->Revision);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply.size()));
  state.counters["MB"] = static_cast<double>(reply.size()) / (1 << 20);
}
BENCHMARK(BM_ReadFullState)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
