#include "game/models/gameplay/modules/scenes/events/n_event_die.h"

#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"

namespace game {

NEventDie::NEventDie(base::DateTime time, SpSceneWrapper& scene, std::shared_ptr<SceneObject> owner)
    : NEventBase(time), _scene(scene), _owner(std::move(owner)) {
  if (!_owner) throw base::ArgumentNullException("owner");
}

std::string NEventDie::ToJson() const {
  return base::Format(R"({{"Event":"Die","ObjectId":{0}}})", _owner->Id);
}

void NEventDie::OnPostProcess(IGameplayModel& /*model*/, base::DateTime /*fromDate*/) {
  static_cast<void>(_scene.ProcessDied(_owner));
}

}  // namespace game
