/*
 * Turns a storage into a pair of plain ids and back. The route keeps no pointer to the wrappers it
 * was made from: Storage looks up the container through the model, then the storage inside it, at
 * each call.
 */
#include "game/models/gameplay/modules/inventory/storage_route.h"

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

StorageRoute::StorageRoute(const IInventoryWrapperReadonly& container,
                           const InventoryStorageWrapperReadonly& storage)
    : ContainerId(container.Id()), StorageId(storage.Id()) {}

std::shared_ptr<InventoryStorageWrapper> StorageRoute::Storage(IGameplayModel& model) const {
  InventoriesWrapper* inventories = model.User().Inventories();
  // Covers a player without the containers part; an unknown container id is left to Required.
  if (!inventories) throw core::LogicException("The player's containers were not found.");
  return inventories->Required(ContainerId).RequiredStorage(StorageId);
}

}  // namespace game
