/*
 * Walks from the model through the user and its scenes to the current scene, then reads object,
 * inventory and storage from that one scene.
 */
#include "game/view_models/modules/raids/bench/thiefs_table_read.h"

#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

ThiefsTableRead ReadThiefsTable(const IGameplayModelReadonly& model, int32_t objectId) {
  ThiefsTableRead table;
  const auto* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
  const auto* scene = scenes ? scenes->Current() : nullptr;
  // Id 0 stands for no object and leaves even the container null, whereas another id the scene
  // lacks still yields the container.
  if (!scene || objectId == 0) return table;
  table.object = scene->Object(objectId);
  table.container = scene->Inventory();
  if (table.object && table.container) table.storage = table.container->Storage(table.object.get());
  return table;
}

}  // namespace game
