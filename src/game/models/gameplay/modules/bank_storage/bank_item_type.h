#pragma once

// A good of the bank as the static data describes it.

#include <cstdint>
#include <memory>
#include <string>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/effects/effect_type_id.h"
#include "json/record.h"

namespace game {

class IStaticDataService;
struct InventoryItemType;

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

// The value's name, or its number when it has none.
std::string ToString(BankItemTypeId id);

// The inventory item type a good stands for.
struct InventoryItemData final {
  InventoryItemTypeId ItemTypeId{};

  // The inventory item type of ItemTypeId; null when the static data lacks it.
  std::shared_ptr<const InventoryItemType> ItemType(const IStaticDataService& staticData) const;

  JSON_RECORD(InventoryItemData, JF(ItemTypeId, "i"));
};

// The amount of currency one good gives.
struct ResourcesData final {
  std::shared_ptr<game::Resources> Resources;

  JSON_RECORD(ResourcesData, JF(Resources, "r"));
};

// The timed effect a good puts on the hero.
struct EffectData final {
  game::EffectTypeId EffectTypeId{};
  double Power = 0;
  double DurationHours = 0;

  JSON_RECORD(EffectData, JF(EffectTypeId, "i"), JF(Power, "p"), JF(DurationHours, "d"));
};

// The kind of a good.
enum class BankItemDataType : int32_t {
  Resources = 0,
  InventoryItem = 1,
  Effect = 2,
};

struct BankItemType final {
  BankItemTypeId Id{};
  std::shared_ptr<LocalizedText> Name;
  std::shared_ptr<LocalizedText> Description;
  std::shared_ptr<LocalizedText> ShortDescription;
  std::shared_ptr<game::Resources> Worth;  // the good's value in the two currencies
  double Dollars = 0;  // the good's value in dollars; crystal upgrades are priced from it
  std::shared_ptr<InventoryItemData> InventoryData;    // set when the good is an inventory item
  std::shared_ptr<game::ResourcesData> ResourcesData;  // set when the good is an amount of currency
  std::shared_ptr<game::EffectData> EffectData;        // set when the good is a timed effect

  // The inventory item type of InventoryData; null without inventory data or its row.
  std::shared_ptr<const InventoryItemType> InventoryRepresentation(
      const IStaticDataService& staticData) const;

  JSON_RECORD(BankItemType, JF(Id, "i"), JF(Name, "n"), JF(Description, "d"),
              JF(ShortDescription, "s"), JF(Worth, "p"), JF(Dollars, "c"), JF(InventoryData, "v"),
              JF(ResourcesData, "r"), JF(EffectData, "e"));
};

struct BankItemDataExtension final {
  BankItemDataExtension() = delete;

  // Currency before inventory before effect; ArgumentOutOfRangeException ("id") with none set.
  static BankItemDataType GetDataTypeId(const BankItemType& type);
};

struct BankItemTypeIdExtensions final {
  BankItemTypeIdExtensions() = delete;

  // The good's row (StaticBankData::Item), or null.
  static std::shared_ptr<const BankItemType> AsType(BankItemTypeId id,
                                                    const IStaticDataService& staticData);
};

}  // namespace game
