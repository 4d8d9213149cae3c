#include "game/view_models/inventory/item_location.h"

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

const IInventoryWrapperReadonly* IItemLocation::Inventory(
    const IGameplayModelReadonly& model) const {
  if (!model.HasUser()) return nullptr;
  const auto* inventories = model.User().Inventories();
  return inventories ? inventories->One(ContainerId()) : nullptr;
}

std::shared_ptr<const InventoryStorageWrapperReadonly> IItemLocation::Storage(
    const IGameplayModelReadonly& model) const {
  const auto* inventory = Inventory(model);
  return inventory ? inventory->Storage(StorageId()) : nullptr;
}

}  // namespace game
