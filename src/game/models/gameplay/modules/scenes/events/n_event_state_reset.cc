/*
 * Moves the owner to its next state and then announces it; no particular state part is required,
 * so the event holds no more than its time, name and owner.
 */
#include "game/models/gameplay/modules/scenes/events/n_event_state_reset.h"

#include <utility>

#include "game/models/gameplay/modules/scenes/events/scene_event_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"

namespace game {

NEventStateReset::NEventStateReset(base::DateTime time, std::shared_ptr<SceneObject> owner)
    : NEventOfObject(time, "StateReset", std::move(owner)) {}

void NEventStateReset::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  MoveToNextState(*_owner);
  AnnounceSceneObject(model, _owner);
}

}  // namespace game
