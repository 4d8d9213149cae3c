/*
 * Turns a bank good's id into its name or its static data row, and a row into its kind or its
 * inventory item type. The row lookups read the static data on each call and answer null when a
 * link is missing, so callers must test the result. Only the kind lookup throws.
 */
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"

#include <array>
#include <string_view>
#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/bank_storage/static_bank_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {
namespace {

constexpr std::array<std::pair<BankItemTypeId, std::string_view>, 6> kNamedBankItemTypes = {{
    {BankItemTypeId::SoftCurrency, "SoftCurrency"},
    {BankItemTypeId::Crystals, "Crystals"},
    {BankItemTypeId::ExperienceIncrease50P12H, "ExperienceIncrease50P12H"},
    {BankItemTypeId::ExperienceIncrease50P120H, "ExperienceIncrease50P120H"},
    {BankItemTypeId::EnergyConsumptionReduce50P36H, "EnergyConsumptionReduce50P36H"},
    {BankItemTypeId::EnergyConsumptionReduce50P120H, "EnergyConsumptionReduce50P120H"},
}};

}  // namespace

std::string ToString(BankItemTypeId id) {
  for (const auto& [value, name] : kNamedBankItemTypes) {
    if (value == id) return std::string(name);
  }
  // A good without a listed name prints as its number, so id 25 gives "25".
  return std::to_string(static_cast<int32_t>(id));
}

std::shared_ptr<const InventoryItemType> InventoryItemData::ItemType(
    const IStaticDataService& staticData) const {
  return AsType(ItemTypeId, staticData);
}

std::shared_ptr<const InventoryItemType> BankItemType::InventoryRepresentation(
    const IStaticDataService& staticData) const {
  // Null has two causes here: the good is not an inventory item, or AsType found no row for its
  // ItemTypeId.
  return InventoryData ? InventoryData->ItemType(staticData) : nullptr;
}

BankItemDataType BankItemDataExtension::GetDataTypeId(const BankItemType& type) {
  // The order decides when several parts are set: a row with both ResourcesData and EffectData
  // counts as Resources.
  if (type.ResourcesData) return BankItemDataType::Resources;
  if (type.InventoryData) return BankItemDataType::InventoryItem;
  if (type.EffectData) return BankItemDataType::Effect;
  throw base::ArgumentOutOfRangeException("id");
}

std::shared_ptr<const BankItemType> BankItemTypeIdExtensions::AsType(
    BankItemTypeId id, const IStaticDataService& staticData) {
  const std::shared_ptr<const StaticData> data = staticData.Data();
  // Static data or its bank section may be absent, which reads the same as an unknown good.
  if (!data || !data->Bank) return nullptr;
  return data->Bank->Item(id);
}

}  // namespace game
