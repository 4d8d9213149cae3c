#include "game/view_models/modules/map_events/map_event_scenes.h"

#include "game/models/gameplay/modules/scenes/scenes_group.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

std::vector<const ISpSceneWrapperReadonly*> ListedMapEvents(const IGameplayModelReadonly& model) {
  std::vector<const ISpSceneWrapperReadonly*> events;
  const ISpScenesWrapperReadonly* scenes = model.User().Scenes();
  if (!scenes) return events;
  // The groups are kept by the player's scenes wrapper; its read-only face does not show them.
  const auto* groups = dynamic_cast<const SpScenesWrapper*>(scenes);
  for (const ISpSceneWrapperReadonly* scene : scenes->All()) {
    if (!scene || !scene->IsEvent()) continue;
    const auto group = groups ? groups->GroupOf(scene) : nullptr;
    if (!group || group->EntranceId == scene->Id()) events.push_back(scene);
  }
  return events;
}

}  // namespace game
