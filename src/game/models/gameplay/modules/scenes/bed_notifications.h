#pragma once

// What using the bed tells the player: at once in game, and a day later on the device.

#include <cstdint>
#include <optional>

#include "base/date_time.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/notifications/base_local_notification.h"
#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

// The bed was used.
class BedUsedNotification final : public IGameNotification {};

// A tap on a resource found no instrument; names the first instrument the resource allows.
class MissedInstrumentNotification final : public IGameNotification {
 public:
  explicit MissedInstrumentNotification(InventoryItemTypeId itemTypeId) : _itemTypeId(itemTypeId) {}

  InventoryItemTypeId ItemTypeId() const noexcept { return _itemTypeId; }

 private:
  InventoryItemTypeId _itemTypeId;
};

// The bed may be used again; shown one day after it is planned.
class BedReadyLocalNotification final : public BaseLocalNotification {
 public:
  int32_t Id() const override { return LocalNotificationFlags::BedReady; }
  LocalNotificationTypeId TypeId() const override { return LocalNotificationTypeId::BedReady; }
  base::TimeSpan Delay() const override { return base::TimeSpan::FromDays(1); }
};

}  // namespace game
