/*
 * Writes the scene id given at construction, or its absence, into the player's map wrapper in one
 * guarded edit.
 */
#include "game/models/gameplay/modules/map/commands/save_auto_entering_scene_cmd.h"

#include "base/exceptions.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

SaveAutoEnteringSceneCmd::SaveAutoEnteringSceneCmd(std::optional<int32_t> sceneId)
    : WrapperInputLogicCmd("SaveAutoEnteringSceneCmd") {
  SetInput(sceneId);
}

void SaveAutoEnteringSceneCmd::Start() {
  Notifier().OnStarting();
  {
    auto guard = _models->Edit();
    SpMapWrapper* map = guard.Model()->User().Map();
    if (!map) throw base::InvalidOperationException("The player's model has no map.");
    map->SetAutoEnteringSceneId(Input());
  }
  // Runs after the guard's scope has closed, so success is reported with the edit over; the
  // exception above skips both notifications.
  Notifier().OnOk();
  Notifier().OnFinished();
}

}  // namespace game
