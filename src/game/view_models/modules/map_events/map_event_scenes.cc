/*
 * Walks the player's scenes once and keeps those that stand for a map event, asking the scenes
 * wrapper for the group when a scene has one.
 */
#include "game/view_models/modules/map_events/map_event_scenes.h"

#include "game/models/gameplay/modules/scenes/scenes_group.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

std::vector<const ISpSceneWrapperReadonly*> ListedMapEvents(const IGameplayModelReadonly& model) {
  std::vector<const ISpSceneWrapperReadonly*> events;
  const ISpScenesWrapperReadonly* scenes = model.User().Scenes();
  if (!scenes) return events;
  for (const ISpSceneWrapperReadonly* scene : scenes->All()) {
    if (!scene || !scene->IsEvent()) continue;
    // A scene without a group has no entrance to be compared with and is taken at once. Of event
    // scenes 7, 8 and 9 in a group whose entrance is 7, only 7 passes the check below.
    if (!scene->GroupId()) {
      events.push_back(scene);
      continue;
    }
    // A scene of a group the model does not hold is not listed.
    const auto group = scenes->GroupOf(scene);
    if (group && group->EntranceId == scene->Id()) events.push_back(scene);
  }
  return events;
}

}  // namespace game
