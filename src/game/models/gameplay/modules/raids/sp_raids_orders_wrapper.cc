#include "game/models/gameplay/modules/raids/sp_raids_orders_wrapper.h"

#include "game/models/gameplay/modules/raids/user_raids_data.h"

namespace game {

namespace {

const std::vector<std::shared_ptr<RaidChestOpenOrder>>& NoRaidOrders() {
  static const std::vector<std::shared_ptr<RaidChestOpenOrder>> none;
  return none;
}

}  // namespace

const std::vector<std::shared_ptr<RaidChestOpenOrder>>& SpRaidsOrdersWrapper::All() const {
  const auto& record = GameData();
  if (!record || !record->RaidsData || !record->RaidsData->Orders) return NoRaidOrders();
  return *record->RaidsData->Orders;
}

std::shared_ptr<RaidChestOpenOrder> SpRaidsOrdersWrapper::One(int32_t id) const {
  for (const auto& order : All()) {
    if (order && order->Id == id) return order;
  }
  return nullptr;
}

}  // namespace game
