/*
 * Works out, for each place button, whether it has a target and which one. Two buttons answer with
 * a map cell and two with a scene id, and an empty answer means there is no target now. The
 * answers are computed afresh from the player's model under the caller's guard, and nothing is
 * kept between calls. Parts of the model such as the scenes, the map, the raids or the transports
 * may be absent, so each is tested before use.
 */
#include "game/view_models/modules/map/map_place_buttons.h"

#include <vector>

#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/raids/raids_settings.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/scenes_group.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {
namespace {

// Empty while the scenes or the sector are absent, so callers need only one test for both.
std::optional<int32_t> SectorId(const ISpUserWrapperReadonly& user) {
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  const ISpSceneWrapperReadonly* sector = scenes ? scenes->Sector() : nullptr;
  return sector ? std::optional<int32_t>(sector->Id()) : std::nullopt;
}

// Raids count as off when the settings hold no RaidsSettings.
bool RaidsEnabled(ServerSettingsService& settings) {
  const auto raids = settings.Get<RaidsSettings>();
  return raids && raids->Enabled;
}

}  // namespace

bool HomeButtonViewModel::GetIsVisible(core::GuardRef<IGameplayModelReadonly>) { return true; }

std::shared_ptr<Vec2IntRef> HomeButtonViewModel::GetTargetPosition(
    core::GuardRef<IGameplayModelReadonly> guard) {
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const SpMapWrapperReadonly* map = user.Map();
  const std::optional<int32_t> sector = SectorId(user);
  // An absent map or sector gives no target, whereas a sector that is present must have its cell,
  // because the next call requires it.
  if (!map || !sector) return nullptr;
  return map->RequiredPositionOf(*sector);
}

std::optional<int32_t> DeathPlaceButtonViewModel::GetTargetSceneId(
    core::GuardRef<IGameplayModelReadonly> guard) {
  const ISpScenesWrapperReadonly* scenes = guard.Model()->User().Scenes();
  if (!scenes) return std::nullopt;
  const std::shared_ptr<UserCorpseLocation> corpse = scenes->CorpseLocation();
  if (!corpse) return std::nullopt;
  // The corpse is looked up by owner as well as by scene id, since the location need not be the
  // player's own.
  const ISpSceneWrapperReadonly* scene = scenes->One(corpse->SceneOwner, corpse->SceneId);
  if (!scene || scenes->IsOwnSector(scene->Id())) return std::nullopt;
  // For a scene in a group the target is the entrance: with scene 12 in a group whose EntranceId
  // is 10, the answer is 10. Without a group it is 12.
  if (const auto group = scenes->Group(corpse->SceneOwner, scene->GroupId())) {
    return group->EntranceId;
  }
  return scene->Id();
}

std::optional<int32_t> HorsePlaceButtonViewModel::GetTargetSceneId(
    core::GuardRef<IGameplayModelReadonly> guard) {
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const ISpTransportsWrapperReadonly* transports = user.Transports();
  if (!transports) return std::nullopt;
  const std::vector<std::shared_ptr<Transport>> horses = transports->Of(TransportTypeId::Horse);
  // Only the first horse counts. If it has no AtSceneState there is no target, even when a later
  // horse in the list is parked.
  if (horses.empty() || !horses.front() || !horses.front()->AtSceneState) return std::nullopt;
  const int32_t parkedAt = horses.front()->AtSceneState->SceneId;
  // Collects up to three scene ids that make the button pointless. Absent ones are simply not
  // added, so they can't match the horse's scene.
  std::vector<int32_t> ignored;
  if (const auto sector = SectorId(user)) ignored.push_back(*sector);
  if (const SpMapWrapperReadonly* map = user.Map()) {
    if (const auto& in = map->InSceneState()) ignored.push_back(in->SceneId);
    if (const auto& out = map->OutSceneState()) ignored.push_back(out->SceneId);
  }
  for (const int32_t id : ignored) {
    if (id == parkedAt) return std::nullopt;
  }
  return parkedAt;
}

bool RaidRobberButtonViewModel::GetIsVisible(core::GuardRef<IGameplayModelReadonly> guard) {
  if (!RaidsEnabled(*_serverSettings)) return false;
  const SpRaidsWrapperReadonly* raids = guard.Model()->User().Raids();
  if (!raids || !raids->LastAttackerId()) return false;
  const std::optional<base::DateTime> until = raids->CanBeAttackedAt();
  // The comparison is strict, so the button is hidden from the very instant of CanBeAttackedAt,
  // and also when that time is unset.
  return until && *until > _timeService->UtcNow();
}

std::shared_ptr<Vec2IntRef> RaidRobberButtonViewModel::GetTargetPosition(
    core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const SpRaidsWrapperReadonly* raids = model.User().Raids();
  const std::optional<int64_t> attacker = raids ? raids->LastAttackerId() : std::nullopt;
  if (!attacker) return nullptr;
  // The button can be visible while this finds no note, so a null position is an ordinary result
  // here.
  const std::shared_ptr<const UserNote> note = model.UserNotes().Get(*attacker);
  return note ? note->SectorPosition : nullptr;
}

}  // namespace game
