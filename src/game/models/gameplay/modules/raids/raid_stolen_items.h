#pragma once

// The items the player lost in raids and may buy back until they expire (the hospital's list).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "json/record.h"

namespace game {

class IStaticDataService;
class SpUserWrapper;
struct InventoryItemType;

struct StolenItemInfo final {
  int32_t Id = 0;
  InventoryItemTypeId TypeId{};
  int32_t Count = 0;
  base::DateTime WillBeExpiredAt;
  // The remaining durability as a fraction; absent for items without durability.
  std::optional<double> DurabilityCoefficient;

  // The static row of TypeId; the static data's error when it has none.
  std::shared_ptr<const InventoryItemType> ItemType(const IStaticDataService& service) const;
  // The price of one item in soft currency: the type's recycling value at the entry's durability.
  int32_t SoftCurrencyPrice(const IStaticDataService& service) const;

  // Takes all five fields.
  void Update(SpUserWrapper& user, const StolenItemInfo& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(StolenItemInfo, JF(Id, "i"), JF(TypeId, "t"), JF(Count, "c"),
                   JF(WillBeExpiredAt, "e"), JF(DurabilityCoefficient, "d"));
};

struct RaidStolenItems final {
  int32_t NextId = 0;  // id of the next entry
  std::optional<std::vector<std::shared_ptr<StolenItemInfo>>> All;

  // Takes NextId; the entries merge by Id (kept ones updated in place, missing ones removed, new
  // ones appended).
  void Update(SpUserWrapper& user, RaidStolenItems& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(RaidStolenItems, JF(NextId, "n"), JF(All, "i"));
};

}  // namespace game
