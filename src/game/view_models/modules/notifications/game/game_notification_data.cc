/*
 * Converts in-game notifications into records made of a text and a message type. Damage has two
 * constructors: one keeps the owner and tells critical hits apart, the other tells range from
 * melee. Most records are complete once constructed; the full-inventory one keeps only the item's
 * name and gets its text in GetNotificationData, which must therefore be called before the text is
 * read.
 */
#include "game/view_models/modules/notifications/game/game_notification_data.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <typeinfo>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/hero/damage_caused_notification.h"
#include "game/models/gameplay/modules/hero/experience_gained_notification.h"
#include "game/models/gameplay/modules/inventory/collectors/inventory_full_notification.h"
#include "game/models/gameplay/modules/inventory/collectors/item_collected_notification.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"

namespace game {
namespace {

constexpr std::string_view kDamageMissedKey = "l10n:notification/damage-missed#label";
constexpr std::string_view kInventoryFullKey = "l10n:notification/inventory-full#label";

std::string DamageMissedText() {
  return core::PullRequired<core::ILocalization>()->Localize(kDamageMissedKey);
}

// The damage rounded up to a whole number, in decimal; ArgumentOutOfRangeException naming "damage"
// for one without a whole number (NaN, the infinities, beyond 64 bits).
std::string DamageText(double damage) {
  // Rounding up keeps a small hit from reading as 0: 0.3 becomes "1" and 12.1 becomes "13". The
  // checked conversion comes after the rounding and yields no value where a plain cast would be
  // undefined.
  const std::optional<int64_t> whole = CheckedConvert<int64_t>(std::ceil(damage));
  if (!whole) throw base::ArgumentOutOfRangeException("damage");
  return base::Format("{0}", *whole);
}

// A missing item and a name without text both give an empty string, so a collected count of 2
// would then read "+2 " with nothing after it.
std::string CollectedItemName(const std::shared_ptr<const InventoryItemType>& item) {
  return item ? LocalizedText::ToText(item->Name).value_or(std::string()) : std::string();
}

}  // namespace

DamageCausedNotificationData::DamageCausedNotificationData(
    const DamageCausedNotification& notification)
    : OwnerId(notification.OwnerId()) {
  Target = notification.TargetId();
  // A miss may carry zero damage too, so it is excluded here; otherwise it would be drawn as
  // blocked and lose its own text.
  if (IsZero(notification.Damage()) && !notification.Missed()) {
    Type = MessegeType::BlockedDamage;
    return;
  }
  Messege = notification.Missed() ? DamageMissedText() : DamageText(notification.Damage());
  // The type does not depend on the miss: a missed hit marked critical shows the miss text as
  // CriticalDamage.
  Type = notification.Critical() ? MessegeType::CriticalDamage : MessegeType::Damage;
}

DamageCausedNotificationData::DamageCausedNotificationData(
    const DamageCausedNotification& notification, bool isRange) {
  Target = notification.TargetId();
  if (IsZero(notification.Damage()) && !notification.Missed()) {
    Type = MessegeType::BlockedDamage;
    return;
  }
  Messege = notification.Missed() ? DamageMissedText() : DamageText(notification.Damage());
  // As in the other constructor, a miss changes only the text; it is still drawn as range or
  // melee.
  Type = isRange ? MessegeType::RangeDamage : MessegeType::MeleeDamage;
}

bool DamageCausedNotificationData::Equals(const NotificationData& other) const {
  // The cast relies on the base comparison having turned away records of another class, so it must
  // stay behind the &&.
  return NotificationData::Equals(other) &&
         static_cast<const DamageCausedNotificationData&>(other).OwnerId == OwnerId;
}

uint32_t DamageCausedNotificationData::Hash() const {
  // Mixes in the one field Equals adds, so equal records hash alike as long as the base's do. A
  // base hash of 2 with owner 5 gives 794 ^ 5 = 799; the unsigned product wraps on overflow.
  return (NotificationData::Hash() * 397u) ^ static_cast<uint32_t>(OwnerId);
}

ExperienceGainedNotificationData::ExperienceGainedNotificationData(
    const ExperienceGainedNotification& notification) {
  Messege = base::Format("+{0} Experience", notification.Experience());
  Type = MessegeType::Experience;
}

ItemCollectedNotificationData::ItemCollectedNotificationData(
    const ItemCollectedNotification& notification) {
  Messege = base::Format("+{0} {1}", notification.Count(), CollectedItemName(notification.Item()));
  Type = MessegeType::Common;
}

InventoryFullNotificationData::InventoryFullNotificationData(
    const InventoryFullNotification& notification)
    : _itemName(CollectedItemName(notification.Item())) {}

const InventoryFullNotificationData& InventoryFullNotificationData::GetNotificationData() {
  // Written anew on each call from the name kept at construction, so the notification itself is no
  // longer needed. The reference returned is to this object and is valid only while it lives.
  Messege = core::PullRequired<core::ILocalization>()->LocalizeFormat(kInventoryFullKey, _itemName);
  return *this;
}

}  // namespace game
