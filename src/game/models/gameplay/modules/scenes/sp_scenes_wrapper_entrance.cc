// The player's scenes: the PvP and group lookups, the way out of the current scene and the PvE
// scenes added from server replies.

#include <memory>
#include <optional>
#include <utility>

#include "base/exceptions.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scenes_group.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/user_game_data.h"

namespace game {

// Finds the scene where the player comes out on leaving the current one, and registers new PvE
// scenes together with a place on the map. The way out runs from the current scene's record
// through its group to the group's entrance scene.
std::shared_ptr<ScenesGroup> SpScenesWrapper::Group(EntityId owner, int32_t id) const {
  // The explicit optional picks the other overload; a plain id would call this one again without
  // end.
  return Group(owner, std::optional<int32_t>(id));
}

SpSceneWrapper* SpScenesWrapper::CurrentEntrance() const {
  SpSceneWrapper* current = Current();
  if (!current) return nullptr;
  // Read only after the null check: a current scene implies that the in-scene state exists.
  const EntityId owner = GameData()->MapData->InSceneState->SceneOwner;
  const auto& record = current->Data();
  const auto group = record ? Group(owner, record->GroupId) : nullptr;
  return group ? One(owner, group->EntranceId) : current;
}

void SpScenesWrapper::AddPveScene(const std::shared_ptr<Scene>& scene, const Vec2IntRef& position) {
  // Goes first because it rejects a null scene, which the next line dereferences.
  AddPveScene(scene);
  const int32_t id = scene->Id;
  const auto& data = GameData();
  if (!data->MapData) throw base::InvalidOperationException("The player's data has no map part.");
  data->MapData->ScenePositions.Set(id, UserScenePosition::MakeVirtual(position.Clone()));
}

}  // namespace game
