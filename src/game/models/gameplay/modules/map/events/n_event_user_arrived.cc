/*
 * Completes a journey in a fixed order: map and transport arrive, the destination takes effect,
 * the departure is tidied up, and change notifications are queued last. The moving state captured
 * at the start links these steps, supplying the transport, the target and the departure scene.
 */
#include "game/models/gameplay/modules/map/events/n_event_user_arrived.h"

#include <memory>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/modules/scenes/pve_scene_requirements.h"
#include "game/models/gameplay/modules/scenes/pve_scene_type_info.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void NEventUserArrived::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  SpUserWrapper& user = model.User();
  SpMapWrapper* map = user.Map();
  SpScenesWrapper* scenes = user.Scenes();
  if (!map || !scenes) {
    throw base::InvalidOperationException("An arrival needs the player's map and scenes.");
  }
  map->EnsureIsMoving();
  // Held as an own shared pointer because the target and departure are still read from it after
  // Arrive has changed the map's state.
  const std::shared_ptr<UserMapStateMoving> journey = map->MovingState();
  SpTransportsWrapper* transports = user.Transports();
  const auto transport = transports ? transports->One(journey->TransportId) : nullptr;

  map->Arrive();
  if (transport) transport->Arrive();

  const SpSceneWrapper* pvp = scenes->PvpScene();
  // Reaching the PvP scene hands the arrival to the raids, so the destination's PvE requirements
  // are applied in the other branch alone.
  if (pvp && pvp->Id() == journey->ToSceneId) {
    SpRaidsWrapper* raids = user.Raids();
    if (!raids) throw base::InvalidOperationException("A raid's arrival needs the player's raids.");
    raids->Arrive();
  } else {
    const auto& type = _destination.Type();
    if (type && type->PveInfo && type->PveInfo->Requirements) {
      (void)type->PveInfo->Requirements->Apply(model);
    }
  }

  if (SpSceneWrapper* departure = scenes->One(journey->FromSceneOwner, journey->FromSceneId)) {
    const auto& type = departure->Type();
    if (type && type->IsPve() && departure->Data() && !departure->Data()->ActiveUntil) {
      // A departure with an ActiveUntil, or without data, stays; the wrapper is not used again
      // after this removal.
      scenes->RemovePveScene(departure->Id());
    }
  }

  map->OnChanged.Enqueue();
  if (transports) transports->OnChanged.Enqueue();
}

}  // namespace game
