/*
 * Removes one expired PvE scene from the player's scenes by its id. The event shares ownership of
 * the scene, so the id can still be read for ToJson after the removal.
 */
#include "game/models/gameplay/modules/scenes/events/n_event_pve_scene_expire.h"

#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

NEventPveSceneExpire::NEventPveSceneExpire(base::DateTime time, std::shared_ptr<Scene> scene)
    : NEventBase(time), _scene(std::move(scene)) {
  if (!_scene) throw base::ArgumentNullException("scene");
}

std::string NEventPveSceneExpire::ToJson() const {
  return base::Format(R"({{"SceneId":{0}}})", _scene->Id);
}

void NEventPveSceneExpire::OnPostProcess(IGameplayModel& model, base::DateTime /*fromDate*/) {
  SpScenesWrapper* scenes = model.User().Scenes();
  // Without a scenes part nothing can be removed, so the event fails here and does not pass as
  // done.
  if (!scenes) throw base::InvalidOperationException("The player's model has no scenes part.");
  scenes->RemovePveScene(_scene->Id);
}

}  // namespace game
