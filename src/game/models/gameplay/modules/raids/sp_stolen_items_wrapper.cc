#include "game/models/gameplay/modules/raids/sp_stolen_items_wrapper.h"

#include "game/models/gameplay/modules/raids/user_raids_data.h"

namespace game {

namespace {

const std::vector<std::shared_ptr<StolenItemInfo>>& NoStolenItems() {
  static const std::vector<std::shared_ptr<StolenItemInfo>> none;
  return none;
}

}  // namespace

const std::vector<std::shared_ptr<StolenItemInfo>>& SpStolenItemsWrapper::All() const {
  const auto& record = GameData();
  if (!record || !record->RaidsData || !record->RaidsData->StolenItems ||
      !record->RaidsData->StolenItems->All) {
    return NoStolenItems();
  }
  return *record->RaidsData->StolenItems->All;
}

std::shared_ptr<StolenItemInfo> SpStolenItemsWrapper::One(int32_t id) const {
  for (const auto& item : All()) {
    if (item && item->Id == id) return item;
  }
  return nullptr;
}

std::shared_ptr<StolenItemInfo> SpStolenItemsWrapper::One(InventoryItemTypeId typeId) const {
  for (const auto& item : All()) {
    if (item && item->TypeId == typeId) return item;
  }
  return nullptr;
}

}  // namespace game
