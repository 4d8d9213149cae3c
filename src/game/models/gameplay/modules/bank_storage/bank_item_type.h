#pragma once

// A good of the bank as the static data describes it.

#include <cstdint>
#include <memory>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id.h"
#include "json/record.h"

namespace game {

// The identifier of a bank good. Only the goods the client names are listed; the rest follow the
// inventory item types of the static data.
enum class BankItemTypeId : int32_t {
  SoftCurrency = -1,
  Crystals = 0,
  ExperienceIncrease50P12H = 1000000010,
  ExperienceIncrease50P120H = 1000000011,
  EnergyConsumptionReduce50P36H = 1000000040,
  EnergyConsumptionReduce50P120H = 1000000041,
};

// The inventory item type a good stands for.
struct InventoryItemData final {
  InventoryItemTypeId ItemTypeId{};

  JSON_RECORD(InventoryItemData, JF(ItemTypeId, "i"));
};

struct BankItemType final {
  BankItemTypeId Id{};
  std::shared_ptr<LocalizedText> Name;
  std::shared_ptr<LocalizedText> Description;
  double Dollars = 0;  // the good's value in dollars; crystal upgrades are priced from it
  std::shared_ptr<InventoryItemData> InventoryData;  // set when the good is an inventory item

  JSON_RECORD(BankItemType, JF(Id, "i"), JF(Name, "n"), JF(Description, "d"), JF(Dollars, "c"),
              JF(InventoryData, "v"));
};

}  // namespace game
