/*
 * Ends a mounting: the owner's mount state gives the transport id, the player's transports mount
 * it, and the owner then moves on and is announced.
 */
#include "game/models/gameplay/modules/scenes/events/n_event_mount.h"

#include <utility>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/events/scene_event_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

NEventMount::NEventMount(base::DateTime time, std::shared_ptr<SceneObject> owner)
    : NEventOfObject(time, "Mount", std::move(owner)) {}

void NEventMount::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  const auto mount = _owner->StateInfo->Require(&SceneObjectState::MountState);
  SpTransportsWrapper* transports = model.User().Transports();
  // Without a transports part, or with an id that has no transport, just the mounting is left out;
  // the steps below do not depend on it.
  if (transports && transports->One(mount->TransportId)) {
    (void)transports->Mount(mount->TransportId);
  }
  MoveToNextState(*_owner);
  if (transports) transports->OnChanged.Enqueue();
  AnnounceSceneObject(model, _owner);
}

}  // namespace game
