#pragma once

// The texts the game notification distributor builds from the model's in-game notifications:
// damage over a scene object, gained experience, a collected item and a full inventory. Each
// pulls the localization service (required) when it needs a localised text.

#include <cstdint>
#include <memory>
#include <string>

#include "game/view_models/modules/notifications/game/notification_data.h"

namespace game {

class DamageCausedNotification;
class ExperienceGainedNotification;
class ItemCollectedNotification;
class InventoryFullNotification;

class DamageCausedNotificationData final : public NotificationData {
 public:
  // A hit on the player's own hero or a critical hit: drawn as Damage or CriticalDamage, with the
  // notification's OwnerId. Zero damage not missed: empty text, BlockedDamage.
  explicit DamageCausedNotificationData(const DamageCausedNotification& notification);
  // Any other hit: drawn as RangeDamage or MeleeDamage, OwnerId 0. Zero damage not missed: empty
  // text, BlockedDamage.
  DamageCausedNotificationData(const DamageCausedNotification& notification, bool isRange);

  int32_t OwnerId = 0;

  // The base's equality and equal OwnerId.
  bool Equals(const NotificationData& other) const override;
  // (base hash * 397) ^ OwnerId.
  uint32_t Hash() const override;
};

class ExperienceGainedNotificationData final : public NotificationData {
 public:
  // "+{0} Experience" with the experience in the shortest decimal form; Experience.
  explicit ExperienceGainedNotificationData(const ExperienceGainedNotification& notification);
};

class ItemCollectedNotificationData final : public NotificationData {
 public:
  // "+{0} {1}" with the count and the item type's name; Common.
  explicit ItemCollectedNotificationData(const ItemCollectedNotification& notification);
};

class InventoryFullNotificationData final : public NotificationData {
 public:
  explicit InventoryFullNotificationData(const InventoryFullNotification& notification);

  // Sets Messege to "l10n:notification/inventory-full#label" localised with the item's name;
  // returns this record.
  const InventoryFullNotificationData& GetNotificationData();

 private:
  std::string _itemName;
};

}  // namespace game
