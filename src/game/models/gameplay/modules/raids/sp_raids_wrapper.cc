/*
 * Carries a player's raid from start to end on top of the raid part of the player's data. Raid
 * records the target and may switch PvP on, Arrive puts the hero into the raided scene, and
 * FinishRaid takes the hero out again and turns the recorded target into a cooldown. Changes a
 * player can take back return an undo state that holds the raid part by shared pointer; the timed
 * steps apply at once and return none. Missing static raid rows count as zero timeouts and as no
 * attack limit.
 */
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/raids/static_raids_data.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"

namespace game {

UndoStatePtr<IGameplayModel> SpRaidsWrapper::ReadReport() {
  const auto& record = GameData();
  if (!record || !record->RaidsData || !record->RaidsData->Report) {
    return UndoState::EmptyGameplay();
  }
  std::shared_ptr<UserRaidsData> raids = record->RaidsData;
  // The report moves into the undo state, which keeps it alive until it is put back or the undo is
  // dropped.
  std::shared_ptr<RaidBattleReport> report = std::exchange(raids->Report, nullptr);
  return UndoState::Gameplay([raids, report] { raids->Report = report; });
}

void SpRaidsWrapper::Arrive() {
  SpUserWrapper& user = User();
  SpMapWrapper* map = user.Map();
  SpScenesWrapper* scenes = user.Scenes();
  if (!map || !scenes) {
    throw base::InvalidOperationException("A raid's arrival needs the player's map and scenes.");
  }
  const UserMapStateOutScene& out = map->Require(&SpMapWrapperReadonly::OutSceneState);
  // The owner and scene id are copied before Enter, so the transport lookup after it does not
  // depend on `out`, a reference into the map's state.
  const EntityId owner = out.SceneOwner;
  const int32_t sceneId = out.SceneId;
  // The hero's object gets its own copy of the place, so moving it in the scene cannot alter the
  // map's record; without a place it gets null.
  const auto place = out.PlayerPlace ? std::make_shared<SceneObjectPlace>(*out.PlayerPlace)
                                     : std::shared_ptr<SceneObjectPlace>();
  // Looked up before the first change, so an unknown scene throws with the hero still out on the
  // map.
  SpSceneWrapper& scene = scenes->Required(owner, sceneId);
  (void)scene.AddObject(SceneObjectType::CreatePlayer(UserId(), place));
  (void)map->Enter();
  if (SpTransportsWrapper* transports = user.Transports()) {
    const auto standing = transports->At(owner, sceneId);
    if (!standing.empty()) (void)transports->Mount(standing.front()->Id);
  }
}

// Returns the shared pointer itself because the undo closures must own the part; edits without an
// undo use RequiredRaids.
std::shared_ptr<UserRaidsData> SpRaidsWrapper::RaidsPart() const {
  const auto& record = GameData();
  if (!record || !record->RaidsData) {
    throw base::InvalidOperationException("The player's data has no raid part.");
  }
  return record->RaidsData;
}

UserRaidsData& SpRaidsWrapper::RequiredRaids() const { return *RaidsPart(); }

const StaticRaidsData* SpRaidsWrapper::StaticRaids() const {
  const auto data = Static ? Static->Data() : nullptr;
  return data && data->Raids ? &*data->Raids : nullptr;
}

void SpRaidsWrapper::SetCanBeDisabledAt(std::optional<base::DateTime> value) {
  RequiredRaids().CanBeDisabledAt = value;
}

UndoStatePtr<IGameplayModel> SpRaidsWrapper::EnablePvp() { return EnablePvp(std::nullopt); }

UndoStatePtr<IGameplayModel> SpRaidsWrapper::EnablePvp(
    std::optional<base::DateTime> canBeDisabledAt) {
  const std::shared_ptr<UserRaidsData> raids = RaidsPart();
  const bool enabled = raids->Enabled;
  const std::optional<base::DateTime> until = raids->CanBeDisabledAt;
  raids->Enabled = true;
  raids->CanBeDisabledAt = canBeDisabledAt;
  // Both old values are restored together, so undoing a second enabling brings back the earlier
  // waiting time instead of switching PvP off.
  return UndoState::Gameplay([raids, enabled, until] {
    raids->Enabled = enabled;
    raids->CanBeDisabledAt = until;
  });
}

// Does not look at CanBeDisabledAt, so a caller that must respect the waiting time checks it
// first.
UndoStatePtr<IGameplayModel> SpRaidsWrapper::DisablePvp() {
  const std::shared_ptr<UserRaidsData> raids = RaidsPart();
  const bool enabled = std::exchange(raids->Enabled, false);
  return UndoState::Gameplay([raids, enabled] { raids->Enabled = enabled; });
}

UndoStatePtr<IGameplayModel> SpRaidsWrapper::Raid(int64_t defenderId, base::DateTime now) {
  const std::shared_ptr<UserRaidsData> raids = RaidsPart();
  auto outcome = std::make_shared<OutcomeRaid>();
  outcome->Id = raids->NextRaidId;
  outcome->DefenderId = defenderId;
  outcome->Damage.emplace();
  outcome->StolenItemsPrice = 0;
  // At the largest int32 the counter stays put, since a signed increment there would overflow,
  // which is undefined behaviour.
  if (raids->NextRaidId < std::numeric_limits<int32_t>::max()) ++raids->NextRaidId;

  // Saved before the reset below so that the undo can give the protection back.
  const std::optional<base::DateTime> protection = raids->CanBeAttackedAt;
  raids->Outcome = outcome;
  raids->CanBeAttackedAt.reset();
  UndoStatePtr<IGameplayModel> undo = UndoState::Gameplay([raids, protection] {
    raids->Outcome = nullptr;
    raids->CanBeAttackedAt = protection;
  });
  // With PvP off at 12:00 and a DisableTimeout of 2 hours, it can be disabled from 14:00. When PvP
  // is already on, CanBeDisabledAt is left alone.
  if (!raids->Enabled) {
    const StaticRaidsData* rows = StaticRaids();
    UndoState::SaveTo(EnablePvp(now + (rows ? rows->DisableTimeout : base::TimeSpan())), undo);
  }
  return undo;
}

void SpRaidsWrapper::FinishRaid(base::DateTime now) {
  SpUserWrapper& user = User();
  SpMapWrapper* map = user.Map();
  SpScenesWrapper* scenes = user.Scenes();
  // Leaving the scene comes before the raid part is looked up, so the hero gets out even when that
  // part is missing. MoveOut needs the scene and therefore precedes ClearPvpScene.
  if (SpSceneWrapper* pvp = scenes ? scenes->PvpScene() : nullptr) {
    if (map) map->MoveOut(*pvp);
    scenes->ClearPvpScene();
  }
  UserRaidsData* raids = Raids();
  if (!raids) return;
  // The defender's id lives only in Outcome, so the cooldown must be set before Outcome is cleared
  // below.
  if (raids->Outcome) {
    const StaticRaidsData* rows = StaticRaids();
    if (!raids->CooldownsByUserId) raids->CooldownsByUserId.emplace();
    raids->CooldownsByUserId->Set(raids->Outcome->DefenderId,
                                  now + (rows ? rows->PerUserTimeout : base::TimeSpan()));
  }
  raids->RaidWillBeFinishedAt.reset();
  raids->Outcome = nullptr;
  OnChanged.Enqueue();
}

// Touches only Outcome: the PvP scene, the raid's end time and the cooldowns stay as they are.
void SpRaidsWrapper::ResetRaid() {
  if (UserRaidsData* raids = Raids()) raids->Outcome = nullptr;
}

void SpRaidsWrapper::IncrementAttacksLeft() {
  UserRaidsData& raids = RequiredRaids();
  const StaticRaidsData* rows = StaticRaids();
  if (!rows || rows->AttacksLimit <= 0) return;
  // Widened to 64 bits so that adding one cannot overflow before the cap applies. With a limit of
  // 5, 4 becomes 5, 5 stays 5, and a stored 7 comes down to 5.
  const int64_t next = static_cast<int64_t>(raids.AttacksLeft) + 1;
  raids.AttacksLeft = static_cast<int32_t>(std::min<int64_t>(next, rows->AttacksLimit));
}

void SpRaidsWrapper::ScheduleAttackRestore(base::DateTime from) {
  UserRaidsData& raids = RequiredRaids();
  const StaticRaidsData* rows = StaticRaids();
  if (!rows || rows->AttacksLimit <= 0) {
    raids.AttacksLeftWillBeRestoredAt.reset();
    return;
  }
  // The refresh time covers a full set of attacks: 24 hours over a limit of 5 gives 288 minutes,
  // or 17,280,000 ms, for one. The limit check above also rules out a division by zero.
  const double minutes =
      rows->AttacksLeftRefreshTime.TotalMinutes() / static_cast<double>(rows->AttacksLimit);
  raids.AttacksLeftWillBeRestoredAt =
      from + base::TimeSpan::FromMilliseconds(static_cast<int64_t>(std::round(minutes * 60000.0)));
}

// Throws without a raid part, but a missing cooldown collection is accepted and is not created.
void SpRaidsWrapper::RemoveCooldown(int64_t userId) {
  UserRaidsData& raids = RequiredRaids();
  if (raids.CooldownsByUserId) raids.CooldownsByUserId->Remove(userId);
}

}  // namespace game
