#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"

#include "base/exceptions.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"

namespace game {
namespace {

constexpr const char* kNoStorageWrappers =
    "The inventory's storage wrappers are not built yet: composite storages are not supported.";

constexpr const char* kNoInventoryStorages =
    "The inventory model's storage wrappers are not built yet: storages are not supported.";

}  // namespace

bool CompositeItemsWrapper::Exists(InventoryItemTypeId /*id*/) const {
  throw base::NotSupportedException(kNoStorageWrappers);
}

std::shared_ptr<const IUndoState<ISharedModel>> CompositeStorageWrapper::Withdraw(
    const IngredientsTypeInfo& /*price*/, SlotTypeId /*slotType*/) {
  throw base::NotSupportedException(kNoStorageWrappers);
}

std::shared_ptr<CompositeStorageWrapper> InventoryWrapper::PocketsWithBackpack() const {
  throw base::NotSupportedException(kNoStorageWrappers);
}

InventoryStorageWrapper* InventoryWrapper::Storage(int32_t /*id*/) const {
  throw base::NotSupportedException(kNoInventoryStorages);
}

InventoryStorageWrapper* InventoryWrapper::Equipment() const {
  throw base::NotSupportedException(kNoInventoryStorages);
}

InventoryStorageWrapper& InventoryWrapper::NewStorage(
    StorageTypeId /*typeId*/, std::shared_ptr<const IUndoState<ISharedModel>>& /*undo*/) {
  throw base::NotSupportedException(kNoInventoryStorages);
}

std::shared_ptr<const IUndoState<ISharedModel>> InventoryWrapper::RemoveStorage(int32_t /*id*/) {
  throw base::NotSupportedException(kNoInventoryStorages);
}

}  // namespace game
