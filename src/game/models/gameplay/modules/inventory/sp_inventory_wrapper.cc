#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"

#include "base/exceptions.h"

namespace game {

namespace {

constexpr const char* kNoStorages =
    "The pockets and the backpack are storages of the inventory model, which does not build "
    "them yet.";

}  // namespace

bool SpInventoryWrapper::ExistsInPocketsOrBackpack(InventoryItemTypeId /*typeId*/) const {
  throw base::NotSupportedException(kNoStorages);
}

UndoStatePtr<IGameplayModel> SpInventoryWrapper::WithdrawFromPocketsAndBackpack(
    const IngredientsTypeInfo& /*ingredients*/) {
  throw base::NotSupportedException(kNoStorages);
}

}  // namespace game
