#pragma once

// In-game notification that the hero crafted an item.

#include <cstdint>

#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

class ItemCraftedNotification final : public IGameNotification {
 public:
  explicit ItemCraftedNotification(int32_t itemTypeId) : _itemTypeId(itemTypeId) {}

  // The item type crafted.
  int32_t ItemTypeId() const noexcept { return _itemTypeId; }

 private:
  int32_t _itemTypeId;
};

}  // namespace game
