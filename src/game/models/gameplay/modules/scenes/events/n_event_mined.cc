#include "game/models/gameplay/modules/scenes/events/n_event_mined.h"

#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/events/scene_event_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

NEventMined::NEventMined(base::DateTime time, SpSceneWrapper& scene,
                         std::shared_ptr<SceneObject> owner)
    : NEventBase(time), _scene(scene), _owner(std::move(owner)) {
  if (!_owner) throw base::ArgumentNullException("owner");
}

std::string NEventMined::ToJson() const {
  return base::Format(R"({{"Event":"Mined","ObjectId":{0}}})", _owner->Id);
}

void NEventMined::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  const auto mined = _owner->StateInfo->Require(&SceneObjectState::MinedState);
  if (const auto resource = _scene.Object(mined->TargetId)) {
    static_cast<void>(_scene.RemoveObject(resource));
  } else {
    ReportSkippedSceneEventStep("NEventMined", *_owner, _scene, "the mined object is gone");
  }
  MoveToNextState(*_owner);
  if (SpScenesWrapper* scenes = model.User().Scenes()) scenes->OnChanged.Enqueue();
}

}  // namespace game
