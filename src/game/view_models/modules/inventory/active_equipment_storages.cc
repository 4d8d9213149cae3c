/*
 * Walks the storages in two stages, the player's own equipment first and the standing transports
 * second, and stops at once when the visitor answers false. Each stage tolerates missing data:
 * without a user nothing is visited, and without equipment the walk goes straight on to the
 * transports.
 */
#include "game/view_models/modules/inventory/active_equipment_storages.h"

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper_readonly.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void VisitActiveEquipmentStorages(
    const IGameplayModelReadonly& model,
    const std::function<bool(const InventoryStorageWrapperReadonly&)>& visit) {
  if (!model.HasUser()) return;
  const auto& user = model.User();
  const auto* inventory = user.Inventory();
  if (const auto equipment = inventory ? inventory->Equipment() : nullptr) {
    if (!visit(*equipment)) return;
  }
  const auto* map = user.Map();
  const auto* transports = user.Transports();
  if (!map || !transports || !transports->Inventory()) return;
  // Stays empty when the map has neither state, so the loop below then visits nothing. The
  // in-scene state is tested first and wins if both are set.
  std::vector<std::shared_ptr<Transport>> standing;
  if (const auto& inScene = map->InSceneState()) {
    standing = transports->At(inScene->SceneOwner, inScene->SceneId);
  } else if (const auto& outScene = map->OutSceneState()) {
    standing = transports->At(outScene->SceneOwner, outScene->SceneId);
  }
  for (const auto& transport : standing) {
    // The transport itself is the key to its storage; one without a storage is skipped and does
    // not end the walk.
    const auto storage = transports->Inventory()->Storage(transport.get());
    if (storage && !visit(*storage)) return;
  }
}

}  // namespace game
