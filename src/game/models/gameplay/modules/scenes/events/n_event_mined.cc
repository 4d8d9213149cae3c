/*
 * Ends a mining when the event's time comes: the owner's mined state names a target by id, and
 * that target is looked up in the scene and removed. The owner is the object whose state brought
 * the event about, not the one that leaves the scene. The scene is held by reference, so it must
 * outlive the event.
 */
#include "game/models/gameplay/modules/scenes/events/n_event_mined.h"

#include <utility>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/events/scene_event_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

NEventMined::NEventMined(base::DateTime time, SpSceneWrapper& scene,
                         std::shared_ptr<SceneObject> owner)
    : NEventOfObject(time, "Mined", std::move(owner)), _scene(scene) {}

void NEventMined::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  const auto mined = _owner->StateInfo->Require(&SceneObjectState::MinedState);
  if (const auto resource = _scene.Object(mined->TargetId)) {
    static_cast<void>(_scene.RemoveObject(resource));
  } else {
    ReportSkippedSceneEventStep("NEventMined", *_owner, _scene, "the mined object is gone");
  }
  // Both branches reach this step, so a missing target does not hold the owner in its mined state.
  MoveToNextState(*_owner);
  if (SpScenesWrapper* scenes = model.User().Scenes()) scenes->OnChanged.Enqueue();
}

}  // namespace game
