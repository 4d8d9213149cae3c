/*
 * Starts a raid on another player ahead of the server's reply and settles the times once it comes.
 * Validate runs the checks and also records where the player stands on the map; PreEdit uses that
 * place, so it depends on Validate having run. PreEdit gathers the raid's and the map's undo in
 * _undo for a rejection. After the reply, Edit or EditOnFullUserRefresh counts protection from the
 * server's time, not from the local one.
 */
#include "game/models/gameplay/modules/raids/commands/raid_user_cmd.h"

#include <memory>
#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/raids/commands/raid_cmd_steps.h"
#include "game/models/gameplay/modules/raids/static_raids_data.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/network/network_cmd_forms.h"
#include "json/json_main.h"
#include "logging/log_manager.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::RaidUserIn, ::game::RaidUserOut);

namespace game {

namespace {

logging::ILog& RaidUserCmdLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("RaidUserCmd");
  return log;
}

// Throws when either the static data or its raid part is absent, so the level and timeouts below
// are not replaced by defaults.
const StaticRaidsData& RaidRowsOf(const IStaticDataService& service) {
  const auto data = service.Data();
  if (!data || !data->Raids) throw base::InvalidOperationException("A raid needs the raid rows.");
  return *data->Raids;
}

SpMapWrapper& MapToEdit(IGameplayModel& model) {
  SpMapWrapper* map = model.User().Map();
  if (!map) throw base::InvalidOperationException("A raid needs the player's map.");
  return *map;
}

}  // namespace

RaidUserCmd::RaidUserCmd(int64_t targetUserId) {
  _input.TargetUserId = targetUserId;
  SetServerMethod("Raids.RaidUser");
}

RaidUserCmd::InputTuple RaidUserCmd::Start(IGameplayModel& /*model*/) { return _input; }

void RaidUserCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const int64_t target = input.TargetUserId;
  // The target is known here through its cached note, and the PvP, table, level and protection
  // checks below all read it.
  const std::shared_ptr<const UserNote> note = model.UserNotes().Get(target);
  if (!note) throw core::LogicException("Couldn't find user note for [ {0} ] id.", target);
  const SpRaidsWrapperReadonly& raids = RaidsToRead(model);
  raids.EnsureIsNotRaiding();
  raids.EnsureHasNoCooldown(target);
  if (raids.AttacksLeft() <= 0)
    throw core::LogicException("Couldn't raid: user has no attacks left.");
  const ISpScenesWrapperReadonly* scenes = model.User().Scenes();
  if (!scenes) throw base::InvalidOperationException("A raid needs the player's scenes.");
  scenes->EnsureHasNoPvpScene();
  const SpMapWrapperReadonly* map = model.User().Map();
  if (!map) throw base::InvalidOperationException("A raid needs the player's map.");
  map->EnsureIsOutScene();
  const ISpUserAllianceWrapperReadonly* membership = model.User().Alliance();
  const ISpAllianceWrapperReadonly* alliance = model.Alliance();
  // Passes when the player is in no alliance or the alliance model is absent, as there is no
  // member list to look in.
  if (membership && membership->InAlliance() && alliance &&
      alliance->Membership().Members().One(target)) {
    throw core::LogicException("Couldn't raid user: it's alliance mate.");
  }
  if (!note->IsPvpEnabled) throw core::LogicException("Couldn't raid user: PvP-mode is disabled.");
  if (!note->HasThiefsTable) {
    throw core::LogicException("Couldn't raid user: there is no {0} built.",
                               ToString(SceneObjectTypeId::ThiefsTable));
  }
  const int32_t minLevel = RaidRowsOf(*_statics).NoviceProtectionLevel;
  // The minimum itself is allowed: with a minimum of 5, level 4 is refused and level 5 passes.
  if (note->Level < minLevel) {
    throw core::LogicException("Couldn't raid user: his level is [ {0} ] while min. — [ {1} ].",
                               note->Level, minLevel);
  }
  // A note without a time counts as unprotected, and a target whose protection ends exactly now
  // can be raided. This compares with the time service's clock, while PreEdit starts the raid at
  // the normalized time.
  if (note->CanBeAttackedAt && *note->CanBeAttackedAt > _time->UtcNow()) {
    throw core::LogicException("Couldn't raid user: he can be attacked after [ {0} ].",
                               *note->CanBeAttackedAt);
  }
  // Saved for PreEdit, which puts the map into the pending state at this same place. It can be
  // required here because EnsureIsOutScene has passed.
  const UserMapStateOutScene& out = map->Require(&SpMapWrapperReadonly::OutSceneState);
  _placeOwner = out.SceneOwner;
  _placeSceneId = out.SceneId;
}

void RaidUserCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpRaidsWrapper& raids = RaidsToEdit(model);
  _undo = raids.Raid(input.TargetUserId, _normalizer->NormalizeNow());
  // Added to the raid's undo, so a rejection restores the map together with the raid.
  UndoState::SaveTo(
      MapToEdit(model).Set(std::make_shared<UserMapStatePending>(_placeOwner, _placeSceneId)),
      _undo);
  raids.OnChanged.Enqueue();
}

// Besides returning the time, a call without one logs a warning and requests a refresh, so call it
// once per reply.
std::optional<base::DateTime> RaidUserCmd::ReplyTime(const Out& output) {
  if (output.Now) return output.Now;
  RaidUserCmdLog().Warn("The raid's reply has no time ('n'): the whole state is asked for. " +
                        json::ToJsonStr(output));
  if (IAutoRefresh* autoRefresh = _autoRefresh.Get().get()) {
    autoRefresh->SetForceRefreshRequired(true);
  }
  return std::nullopt;
}

// Writes the same note field that Validate compares, so another raid on this target is refused
// locally until the time is reached.
void RaidUserCmd::ProtectTarget(IGameplayModel& model, int64_t targetId, base::DateTime now) const {
  const base::DateTime until = now + RaidRowsOf(*_statics).OfflineProtectionTime;
  model.UserNotes().Update(targetId, [until](UserNote& note) { note.CanBeAttackedAt = until; });
}

void RaidUserCmd::Edit(IGameplayModel& model, const In& input, const Out& output) {
  const std::optional<base::DateTime> now = ReplyTime(output);
  if (!now) return;
  // A reply time of 12:00 and a timeout of two hours allow PvP to be switched off from 14:00.
  RaidsToEdit(model).SetCanBeDisabledAt(*now + RaidRowsOf(*_statics).DisableTimeout);
  ProtectTarget(model, input.TargetUserId, *now);
}

void RaidUserCmd::EditOnFullUserRefresh(IGameplayModel& model, const In& input, const Out& output) {
  // SetCanBeDisabledAt is left out so that the value from the refreshed user is not overwritten.
  if (const std::optional<base::DateTime> now = ReplyTime(output)) {
    ProtectTarget(model, input.TargetUserId, *now);
  }
}

void RaidUserCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
  // Both events are queued even if no undo was held, so listeners hear of the restored raid and
  // map.
  RaidsToEdit(model).OnChanged.Enqueue();
  MapToEdit(model).OnChanged.Enqueue();
}

}  // namespace game
