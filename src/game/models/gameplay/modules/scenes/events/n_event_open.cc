/*
 * Ends an opening: the owner's opening state names a chest, which is looked up in the scene and
 * opened there. A chest that is gone and one whose opening throws are both reported as a skipped
 * step, and control then reaches the same closing steps as after a success.
 */
#include "game/models/gameplay/modules/scenes/events/n_event_open.h"

#include <exception>
#include <string>
#include <utility>

#include "game/models/gameplay/modules/scenes/events/scene_event_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"

namespace game {

NEventOpen::NEventOpen(base::DateTime time, SpSceneWrapper& scene,
                       std::shared_ptr<SceneObject> owner)
    : NEventOfObject(time, "Open", std::move(owner)), _scene(scene) {}

void NEventOpen::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  const auto opening = _owner->StateInfo->Require(&SceneObjectState::OpeningState);
  if (const auto chest = _scene.Object(opening->ChestId)) {
    // The exception must stop here: if it left the method, the owner would neither move on nor be
    // announced.
    try {
      (void)_scene.Open(chest);
    } catch (const std::exception& e) {
      // Open takes back what it did before it failed.
      ReportSkippedSceneEventStep("NEventOpen", *_owner, _scene,
                                  std::string("the chest cannot be opened: ") + e.what());
    }
  } else {
    ReportSkippedSceneEventStep("NEventOpen", *_owner, _scene, "the chest is gone");
  }
  MoveToNextState(*_owner);
  AnnounceSceneObject(model, _owner);
}

}  // namespace game
