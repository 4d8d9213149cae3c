#include "game/models/gameplay/modules/scenes/events/n_event_state_reset.h"

#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/modules/scenes/events/scene_event_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"

namespace game {

NEventStateReset::NEventStateReset(base::DateTime time, std::shared_ptr<SceneObject> owner)
    : NEventBase(time), _owner(std::move(owner)) {
  if (!_owner) throw base::ArgumentNullException("owner");
}

std::string NEventStateReset::ToJson() const {
  return base::Format(R"({{"Event":"StateReset","ObjectId":{0}}})", _owner->Id);
}

void NEventStateReset::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  MoveToNextState(*_owner);
  AnnounceSceneObject(model, _owner);
}

}  // namespace game
