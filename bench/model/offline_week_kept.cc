/*
 * Builds a player record whose pending work falls due within the following week, and writes it as
 * the sign-in reply that the bed reads. WeekKeptState starts from the local server's new player,
 * sets out the journey through the server's map commands, then overwrites times and amounts and
 * adds horses and effects. The constructor serializes that record once; SignIn parses the text
 * afresh, so each run starts from equal data. The counts and times must stay in step with
 * kWeekEvents and Unfinished in the benchmark's unit.
 */
#include <memory>
#include <string>

#include "apps/local_server/effect_rules.h"
#include "apps/local_server/map_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"
#include "apps/local_server/transport_rules.h"
#include "game/models/gameplay/modules/user_normalization/normalization_settings.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "model/offline_week_bed.h"

namespace bench::offline_week {
namespace {

// The kept record: out of the sector, on the way to the forest location, arriving two hours later.
local_server::PlayerState WeekKeptState() {
  using local_server::ApplyMapCommand;
  using local_server::RawJson;
  local_server::PlayerState kept = local_server::NewPlayerState(kWeekAccount, kWeekSignIn);
  local_server::AdvanceTo(kept, kWeekAccount, kWeekKept);
  ApplyMapCommand(kept, kWeekAccount, "MapManager.MoveOutScene",
                  RawJson{R"({"p":{"p":{"x":10,"y":10},"a":0}})"}, kWeekKept);
  // This comes second because the journey starts from the map, which the player reaches by leaving
  // the sector.
  ApplyMapCommand(kept, kWeekAccount, "MapManager.MoveToScene",
                  RawJson{R"({"p":{"x":104,"y":100}})"}, kWeekKept);
  // Replaces the arrival the command worked out, so that the journey ends two hours in whatever
  // the travel rules give.
  if (kept.Map.Moving) kept.Map.Moving->ArriveTime = kWeekKept + 2 * kWeekHourMs;
  kept.Map.Energy = 0;
  // Nonzero, so that Unfinished can tell the reset at hour 30 from a count that was zero all
  // along.
  kept.Hero.PaidRevivalsCount = 3;
  kept.Hero.PaidRevivalsRefreshTime = kWeekKept + 30 * kWeekHourMs;

  // Three horses, charged until one, three and five hours in.
  local_server::TransportsSection& transports = kept.Transports;
  const int32_t horseStorageType =
      transports.Inventory.Find(transports.Transports.front().StorageId)->TypeId;
  // Taken by value, since push_back below may move the vector's elements. The copies carry no
  // moving state, whatever the first horse has.
  local_server::Transport spare = transports.Transports.front();
  spare.MovingState.reset();
  for (int32_t horse = 0; horse < 3; ++horse) {
    if (horse > 0) {
      local_server::Transport copy = spare;
      copy.Id = transports.NextTransportId++;
      copy.StorageId = transports.Inventory.NewStorage(horseStorageType).Id;
      transports.Transports.push_back(copy);
    }
    // Bound after the push_back, so it names the horse just added, or the existing one when horse
    // is 0.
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
    // The last record gets 30 * 167 h / 30 = 167 h and ends an hour before the week does.
    const int64_t duration = (timed + 1) * (kWeekGapMs - kWeekHourMs) / kWeekTimedEffects;
    // Applied to an empty section, so the rule meets no earlier record of the same kind. NextId
    // goes in and comes back out to keep the ids distinct.
    local_server::ApplyEffect(made, kWeekTimedKinds[timed % 5], 0.1, duration, kWeekKept);
    if (made.All.empty()) continue;
    kept.Effects.All.push_back(made.All.front());
    kept.Effects.NextId = made.NextId;
  }
  return kept;
}

}  // namespace

WeekBed::WeekBed() {
  staticData->Set(std::make_shared<game::StaticData>(
      *json::FromJsonStr<game::StaticData>(local_server::StaticDataText())));
  // The stats bound lies past the gap: the rules run, not the refusal.
  auto normalization = std::make_shared<game::NormalizationSettings>();
  // Dividing by 30000 instead of 60000 gives twice the gap in minutes: 604,800,000 / 30000 =
  // 20,160, or 14 days.
  normalization->StatsNormalizationDeltaMinutes = static_cast<double>(kWeekGapMs) / 30000.0;
  settings->Put(normalization);
  const local_server::PlayerState kept = WeekKeptState();
  reply = R"({"i":3,"u":{"i":)" + std::to_string(kWeekAccount) + R"(,"g":)" +
          json::ToJsonStr(kept) + "}}";
}

}  // namespace bench::offline_week
