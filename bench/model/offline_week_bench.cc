// One normalization of the real player's model (the local server's new player, signed in from its
// kept record) across a week offline: a journey arriving after two hours, the map energy filling
// from empty, three horses whose charges run out, twenty health regenerations ticking every 10 s
// for an hour, thirty timed effects ending across the week and the paid revivals' reset.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "apps/local_server/effect_rules.h"
#include "apps/local_server/map_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"
#include "apps/local_server/transport_rules.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/modules/user_normalization/normalization_settings.h"
#include "game/models/gameplay/normalization/normalizer.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"
#include "support/normalizer_services.h"

namespace {

constexpr int64_t kWeekAccount = 14;
constexpr int64_t kWeekSignIn = 1'800'000'000'000;  // on the 100 ms grid
constexpr int64_t kWeekKept = kWeekSignIn - local_server::kFirstSignInGapMs;
constexpr int64_t kWeekHourMs = 60 * 60 * 1000;
constexpr int64_t kWeekGapMs = 7 * 24 * kWeekHourMs;
constexpr int32_t kWeekRegens = 20;
constexpr int32_t kWeekTimedEffects = 30;
// Twenty hours of ticks every 10 s, thirty expiries, the regenerations' own twenty, the arrival,
// three charges, the energy's full and the revivals' reset.
constexpr int64_t kWeekEvents = kWeekRegens * 360 + kWeekTimedEffects + kWeekRegens + 1 + 3 + 1 + 1;

base::DateTime WeekTime(int64_t ms) {
  return base::DateTime::UnixEpoch() + base::TimeSpan::FromMilliseconds(ms);
}

class WeekModel final : public game::test::FakeGameplayModel {
 public:
  game::SpUserWrapper& User() override { return *player; }
  const game::ISpUserWrapperReadonly& User() const override { return *player; }

  std::shared_ptr<game::SpUserWrapper> player;
};

// The kept record: out of the sector, on the way to the forest location, arriving two hours later.
local_server::PlayerState WeekKeptState() {
  using local_server::ApplyMapCommand;
  using local_server::RawJson;
  local_server::PlayerState kept = local_server::NewPlayerState(kWeekAccount, kWeekSignIn);
  local_server::AdvanceTo(kept, kWeekAccount, kWeekKept);
  ApplyMapCommand(kept, kWeekAccount, "MapManager.MoveOutScene",
                  RawJson{R"({"p":{"p":{"x":10,"y":10},"a":0}})"}, kWeekKept);
  ApplyMapCommand(kept, kWeekAccount, "MapManager.MoveToScene",
                  RawJson{R"({"p":{"x":104,"y":100}})"}, kWeekKept);
  if (kept.Map.Moving) kept.Map.Moving->ArriveTime = kWeekKept + 2 * kWeekHourMs;
  kept.Map.Energy = 0;
  kept.Hero.PaidRevivalsCount = 3;
  kept.Hero.PaidRevivalsRefreshTime = kWeekKept + 30 * kWeekHourMs;

  // Three horses, charged until one, three and five hours in.
  local_server::TransportsSection& transports = kept.Transports;
  const int32_t horseStorageType =
      transports.Inventory.Find(transports.Transports.front().StorageId)->TypeId;
  local_server::Transport spare = transports.Transports.front();
  spare.MovingState.reset();
  for (int32_t horse = 0; horse < 3; ++horse) {
    if (horse > 0) {
      local_server::Transport copy = spare;
      copy.Id = transports.NextTransportId++;
      copy.StorageId = transports.Inventory.NewStorage(horseStorageType).Id;
      transports.Transports.push_back(copy);
    }
    local_server::Transport& made = transports.Transports.back();
    if (made.ActivityInfo) made.ActivityInfo->UntilTime = kWeekKept + (2 * horse + 1) * kWeekHourMs;
  }

  for (int32_t regen = 0; regen < kWeekRegens; ++regen) {
    local_server::ApplyEffect(kept.Effects, local_server::effect_types::kHealthRegen, 60,
                              kWeekHourMs, kWeekKept);
  }
  // Thirty records of the timed kinds, one ending every 5.4 h or so.
  constexpr int32_t kWeekTimedKinds[] = {
      local_server::effect_types::kExperienceIncrease, local_server::effect_types::kAttackIncrease,
      local_server::effect_types::kEnergyConsumptionReduce,
      local_server::effect_types::kRepairIncrease, local_server::effect_types::kVisibilityReduce};
  for (int32_t timed = 0; timed < kWeekTimedEffects; ++timed) {
    local_server::EffectsSection made;
    made.NextId = kept.Effects.NextId;
    const int64_t duration = (timed + 1) * (kWeekGapMs - kWeekHourMs) / kWeekTimedEffects;
    local_server::ApplyEffect(made, kWeekTimedKinds[timed % 5], 0.1, duration, kWeekKept);
    if (made.All.empty()) continue;
    kept.Effects.All.push_back(made.All.front());
    kept.Effects.NextId = made.NextId;
  }
  return kept;
}

struct WeekBed : game::test::NormalizerServices {
  WeekBed() {
    staticData->Set(std::make_shared<game::StaticData>(
        *json::FromJsonStr<game::StaticData>(local_server::StaticDataText())));
    // The stats bound lies past the gap: the rules run, not the refusal.
    auto normalization = std::make_shared<game::NormalizationSettings>();
    normalization->StatsNormalizationDeltaMinutes = static_cast<double>(kWeekGapMs) / 30000.0;
    settings->Put(normalization);
    const local_server::PlayerState kept = WeekKeptState();
    reply = R"({"i":3,"u":{"i":)" + std::to_string(kWeekAccount) + R"(,"g":)" +
            json::ToJsonStr(kept) + "}}";
  }
  ~WeekBed() {
    Drop();
    settings->Uninitialize().Wait();
  }

  bool SignIn() {
    Drop();
    std::optional<game::SignInResult> result = json::FromJsonStr<game::SignInResult>(reply);
    if (!result) return false;
    model.player = game::SpUserWrapper::Create(model, *result, {});
    time->Set(WeekTime(kWeekKept + kWeekGapMs));
    return model.player != nullptr;
  }
  void Drop() {
    if (model.player && !model.player->IsDisposed()) model.player->Dispose();
    model.player.reset();
  }

  // Empty when the week did what it is for; else what is left undone.
  std::string Unfinished() const {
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

  std::string reply;
  WeekModel model;
};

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
