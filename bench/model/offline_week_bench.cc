// One normalization of the real player's model (the local server's new player, signed in from its
// kept record) across a week offline: a journey arriving after two hours, the map energy filling
// from empty, three horses whose charges run out, twenty health regenerations ticking every 10 s
// for an hour, thirty timed effects ending across the week and the paid revivals' reset.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/normalization/normalizer.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "model/offline_week_bed.h"

namespace {

using bench::offline_week::kWeekGapMs;
using bench::offline_week::kWeekKept;
using bench::offline_week::kWeekRegens;
using bench::offline_week::kWeekTimedEffects;
using bench::offline_week::WeekBed;

// Twenty hours of ticks every 10 s, thirty expiries, the regenerations' own twenty, the arrival,
// three charges, the energy's full and the revivals' reset.
constexpr int64_t kWeekEvents = kWeekRegens * 360 + kWeekTimedEffects + kWeekRegens + 1 + 3 + 1 + 1;

base::DateTime WeekTime(int64_t ms) {
  return base::DateTime::UnixEpoch() + base::TimeSpan::FromMilliseconds(ms);
}

}  // namespace

namespace bench::offline_week {

WeekBed::~WeekBed() {
  Drop();
  settings->Uninitialize().Wait();
}

bool WeekBed::SignIn() {
  Drop();
  std::optional<game::SignInResult> result = json::FromJsonStr<game::SignInResult>(reply);
  if (!result) return false;
  model.player = game::SpUserWrapper::Create(model, *result, {});
  time->Set(WeekTime(kWeekKept + kWeekGapMs));
  return model.player != nullptr;
}

void WeekBed::Drop() {
  if (model.player && !model.player->IsDisposed()) model.player->Dispose();
  model.player.reset();
}

std::string WeekBed::Unfinished() const {
  const game::UserGameData& data = *model.player->Data();
  if (data.NormalizationTime != WeekTime(kWeekKept + kWeekGapMs)) return "the time";
  if (!data.MapData || data.MapData->MovingState || !data.MapData->OutSceneState ||
      data.MapData->OutSceneState->SceneId != 3) {
    return "the journey";
  }
  if (data.MapData->Energy <= 0) return "the energy";
  if (!data.TransportData || !data.TransportData->Transports ||
      data.TransportData->Transports->size() != 3) {
    return "the horses";
  }
  for (const auto& transport : *data.TransportData->Transports) {
    if (transport->IsActive()) return "a horse's charge";
  }
  if (data.EffectData && data.EffectData->All && !data.EffectData->All->empty()) {
    return "the effects";
  }
  if (!data.HeroData || data.HeroData->PaidRevivalsCount != 0) return "the revivals";
  return {};
}

}  // namespace bench::offline_week

namespace {

void BM_NormalizeOfflineWeek(benchmark::State& state) {
  WeekBed bed;
  if (!bed.SignIn()) {
    state.SkipWithError("the player did not sign in");
    return;
  }
  const base::DateTime to = WeekTime(kWeekKept + kWeekGapMs);
  bed.normalizer->Normalize(bed.model, to, /*lite=*/false);
  if (const std::string left = bed.Unfinished(); !left.empty()) {
    state.SkipWithError(("the week left " + left + " undone").c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    const bool signedIn = bed.SignIn();
    state.ResumeTiming();
    if (!signedIn) break;
    benchmark::DoNotOptimize(bed.normalizer->Normalize(bed.model, to, /*lite=*/false));
  }
  if (!bed.Unfinished().empty()) state.SkipWithError("a timed run left the week undone");
  state.counters["per_event"] = benchmark::Counter(
      static_cast<double>(kWeekEvents),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NormalizeOfflineWeek)->Unit(benchmark::kMillisecond);

}  // namespace
