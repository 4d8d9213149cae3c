/*
 * Converts between a live item and its slot address. The constructor reads plain numbers off the
 * wrappers, and the lookups walk from the model's user down through the containers at each call,
 * so a route keeps no item alive and can name another item once the slot's content changes.
 */
#include "game/models/gameplay/modules/inventory/item_route.h"

#include "game/models/gameplay/modules/inventory/storage_route.h"

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_wrapper.h"

namespace game {

ItemRoute::ItemRoute(const IInventoryWrapperReadonly& container,
                     const InventoryStorageWrapperReadonly& storage, const InventoryItem& item)
    : ContainerId(container.Id()), StorageId(storage.Id()), Index(storage.Items().IndexOf(item)) {}

// The checks run from the outside in, so the exception tells which level failed first: containers,
// container, storage, then slot.
std::shared_ptr<InventoryItem> ItemRoute::Item(const IGameplayModelReadonly& model) const {
  const IInventoriesWrapperReadonly* inventories = model.User().Inventories();
  if (!inventories) throw core::LogicException("The player's containers were not found.");
  return inventories->Required(ContainerId).RequiredStorage(StorageId)->Items().RequiredAt(Index);
}

// Index plays no part here, so a route with index -1 still reaches its storage.
std::shared_ptr<InventoryStorageWrapper> ItemRoute::Storage(IGameplayModel& model) const {
  return StorageRoute(ContainerId, StorageId).Storage(model);
}

}  // namespace game
