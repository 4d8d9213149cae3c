// The gameplay model's hot paths: one Normalize call that processes 10,000 due timed events, the
// user thread's idle light tick, and reading and merging a full-state reply of about 25 MB into a
// held UserGameData.
//
// The normalizer runs over a minimal target (plain fields and the per-interval arithmetic) and
// eleven parts, so the figures are the normalizer's own: selection, shells, the service pulls of
// each shell. While the module records are slices, the full-state reply is generated: every part
// of the record carries lists of records of the usual shape (ids, names, numbers, nested lists),
// which the slices read past, and the random generator's table is real.

#include <benchmark/benchmark.h>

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
  for (auto _ : state) {
    benchmark::DoNotOptimize(setup.normalizer.Normalize(setup.model, now, true));
  }
  if (setup.target->announced != 0) state.SkipWithError("the idle tick changed the state");
}
BENCHMARK(BM_IdleLightTick);

// One part's stand-in content: `rows` records of the usual shape in a list under "l".
void AppendPart(std::string& out, const char* key, int64_t rows, int64_t& id) {
  out += '"';
  out += key;
  out += "\":{\"l\":[";
  for (int64_t i = 0; i < rows; ++i, ++id) {
    if (i) out += ',';
    out += "{\"i\":" + std::to_string(id) + ",\"t\":" + std::to_string(100000 + id % 977) +
           ",\"n\":\"item-" + std::to_string(id) + "\",\"c\":" + std::to_string(id % 50) +
           ",\"h\":" + std::to_string(static_cast<double>(id % 1000) / 7.0) +
           ",\"s\":{\"a\":" + std::to_string(id % 3) + ",\"e\":\"2026-12-28T10:00:00Z\"}" +
           ",\"p\":[" + std::to_string(id % 11) + "," + std::to_string(id % 13) + "," +
           std::to_string(id % 17) + "]}";
  }
  out += "]}";
}

std::string GenerateFullState(size_t targetBytes) {
  static const char* const kParts[] = {"cc", "md", "sd", "ac", "cr", "in", "ii", "gs",
                                       "bs", "td", "od", "ef", "st", "wz", "nd", "dq",
                                       "lp", "ab", "tr", "z",  "rd", "nf", "ch", "ra",
                                       "ad", "ld", "sk", "fc", "aq", "sc", "bn"};
  const int64_t parts = static_cast<int64_t>(std::size(kParts));
  std::string probe;
  int64_t id = 0;
  AppendPart(probe, "x", 100, id);
  const int64_t rowsPerPart =
      static_cast<int64_t>(targetBytes) / parts / (static_cast<int64_t>(probe.size()) / 100);
  std::string out = "{";
  id = 0;
  for (const char* key : kParts) {
    AppendPart(out, key, rowsPerPart, id);
    out += ',';
  }
  // The revision, the common part, the normalization time and the generator as the client
  // writes them.
  game::UserGameData header;
  header.Revision = 42;
  header.CommonData = std::make_shared<game::UserCommonData>();
  header.NormalizationTime = kOrigin;
  header.Random = std::make_shared<game::StatefulRandom>(20261228);
  out += json::ToJsonStr(header).substr(1);  // without its "{"
  return out;
}

void BM_ReadAndMergeFullState(benchmark::State& state) {
  const std::string reply = GenerateFullState(25u << 20);
  game::test::FakeGameplayModel model;
  auto held = json::FromJsonStr<std::shared_ptr<game::UserGameData>>(reply);
  if (!held || !held->MapData || !held->Ban || !held->CommonData || !held->Random) {
    state.SkipWithError("the generated reply lost a part");
    return;
  }
  for (auto _ : state) {
    auto incoming = json::FromJsonStr<std::shared_ptr<game::UserGameData>>(reply);
    held->Update(model.user, *incoming);
    benchmark::DoNotOptimize(held->Revision);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply.size()));
  state.counters["MB"] = static_cast<double>(reply.size()) / (1 << 20);
}
BENCHMARK(BM_ReadAndMergeFullState)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
