/*
 * Finishes a dismount: the transports change first, then the player's state, and both are
 * announced only after the two changes are made. Without a transports part its two steps are
 * skipped, and the player still moves on and is announced.
 */
#include "game/models/gameplay/modules/scenes/events/n_event_dismount.h"

#include <utility>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/events/scene_event_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

NEventDismount::NEventDismount(base::DateTime time, std::shared_ptr<SceneObject> owner)
    : NEventOfObject(time, "Dismount", std::move(owner)) {}

void NEventDismount::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  SpTransportsWrapper* transports = model.User().Transports();
  if (transports) transports->Dismount();
  MoveToNextState(*_owner);
  if (transports) transports->OnChanged.Enqueue();
  AnnounceSceneObject(model, _owner);
}

}  // namespace game
