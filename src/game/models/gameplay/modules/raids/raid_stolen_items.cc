/*
 * Holds the behaviour of the buy-back list: pricing an entry from its static type, taking over
 * newer data and hashing. An update of the list merges entry by entry instead of replacing the
 * vector, so the shared pointers to kept entries stay valid and show the new values.
 */
#include "game/models/gameplay/modules/raids/raid_stolen_items.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "game/models/common/updatable.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::StolenItemInfo);
JSON_RECORD_DEFINE(game::RaidStolenItems);

namespace game {

std::shared_ptr<const InventoryItemType> StolenItemInfo::ItemType(
    const IStaticDataService& service) const {
  return RequiredType(TypeId, service);
}

int32_t StolenItemInfo::SoftCurrencyPrice(const IStaticDataService& service) const {
  // Count plays no part: an entry of 3 items at 40 each returns 40, and a caller pricing the whole
  // entry must multiply.
  return ItemType(service)->SoftCurrencyPrice(DurabilityCoefficient);
}

void StolenItemInfo::Update(SpUserWrapper& /*user*/, const StolenItemInfo& other) {
  Id = other.Id;
  TypeId = other.TypeId;
  Count = other.Count;
  WillBeExpiredAt = other.WillBeExpiredAt;
  DurabilityCoefficient = other.DurabilityCoefficient;
}

int32_t StolenItemInfo::CalcHash() const {
  return core::Hash::Of(Id)
      .With(TypeId)
      .With(Count)
      .With(WillBeExpiredAt)
      .With(DurabilityCoefficient);
}

void RaidStolenItems::Update(SpUserWrapper& user, RaidStolenItems& other) {
  NextId = other.NextId;
  // The incoming entries are handed over as an rvalue, so the caller must not rely on other.All
  // afterwards. Entries are matched by Id alone, whatever their type or count.
  UpdatableExtensions::UpdateAll<SpUserWrapper, StolenItemInfo>(
      user, All, std::move(other.All),
      [](const StolenItemInfo& a, const StolenItemInfo& b) { return a.Id == b.Id; });
}

int32_t RaidStolenItems::CalcHash() const { return core::Hash::Of(NextId).With(All); }

}  // namespace game
