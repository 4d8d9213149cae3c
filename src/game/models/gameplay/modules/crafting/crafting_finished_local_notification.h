#pragma once

// The pushes of a bench's crafting: when its order finishes, and a reminder an hour later. The
// pushes of all benches of one object type share one id; a product of -1 makes a record that
// only serves to cancel.

#include <cstdint>

#include "base/date_time.h"
#include "game/models/gameplay/notifications/base_local_notification.h"

namespace game {

class CraftingFinishedLocalNotification : public BaseLocalNotification {
 public:
  // The bench's scene object type id (not its object id) and the product's item type id.
  CraftingFinishedLocalNotification(int32_t benchId, int32_t craftItem)
      : _benchId(benchId), _craftItem(craftItem) {}

  int32_t BenchId() const noexcept { return _benchId; }
  int32_t CraftItem() const noexcept { return _craftItem; }
  base::TimeSpan DeltaTime() const noexcept { return _deltaTime; }
  // Sets DeltaTime; returns the record.
  CraftingFinishedLocalNotification& Delta(base::TimeSpan delay) noexcept {
    _deltaTime = delay;
    return *this;
  }

  int32_t Id() const override {
    return (_benchId & LocalNotificationFlags::IdMask) | LocalNotificationFlags::CraftingFinished;
  }
  LocalNotificationTypeId TypeId() const override {
    return LocalNotificationTypeId::CraftingFinished;
  }
  base::TimeSpan Delay() const override { return _deltaTime; }

 private:
  int32_t _benchId;
  int32_t _craftItem;
  base::TimeSpan _deltaTime;
};

class CraftingFinishedReminderLocalNotification final : public CraftingFinishedLocalNotification {
 public:
  using CraftingFinishedLocalNotification::CraftingFinishedLocalNotification;

  int32_t Id() const override {
    return (BenchId() & LocalNotificationFlags::IdMask) |
           LocalNotificationFlags::CraftingFinishedReminder;
  }
  base::TimeSpan Delay() const override { return DeltaTime() + base::TimeSpan::FromHours(1); }
};

}  // namespace game
