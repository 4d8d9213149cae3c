/*
 * Answers questions about a static item type and creates new items from it. Lookups go from the
 * type to its bank good, its scene object and its neighbours in the level chain, and give null
 * when the data section or the link is missing. The level and the two membership tests share one
 * chain walk, differing only in the direction of the link and in the condition that ends it.
 * Creation gives an item just the parts that its type describes.
 */
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/level_chain.h"
#include "game/models/gameplay/modules/bank_storage/static_bank_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::InventoryItemType);

namespace game {
namespace {

using Link = std::optional<InventoryItemTypeId> InventoryItemType::*;

// The item chain from `start` along `link`, asking `stop` about each link.
LevelChainWalk WalkChain(const IStaticDataService& service, const InventoryItemType& start,
                         Link link, const std::function<bool(InventoryItemTypeId)>& stop) {
  const std::shared_ptr<const StaticData> data = service.Data();
  // A raw pointer into data, so data has to stay in scope until the walk returns. Without an
  // inventory section the walk gets null.
  const StaticInventoryData* section = data && data->Inventory ? &*data->Inventory : nullptr;
  return WalkLevelChain(
      section, start, link,
      [](const StaticInventoryData& items, InventoryItemTypeId id) { return items.Item(id); },
      stop);
}

std::shared_ptr<const InventoryItemType> RowOf(const IStaticDataService& service,
                                               const std::optional<InventoryItemTypeId>& id) {
  if (!id) return nullptr;
  const std::shared_ptr<const StaticData> data = service.Data();
  return data && data->Inventory ? data->Inventory->Item(*id) : nullptr;
}

}  // namespace

std::shared_ptr<const BankItemType> InventoryItemType::BankRepresentation(
    const IStaticDataService& service) const {
  const std::shared_ptr<const StaticData> data = service.Data();
  if (!data || !data->Bank) return nullptr;
  for (const auto& good : data->Bank->Items) {
    // The first match in list order wins when several goods sell the same item type.
    if (good && good->InventoryData && good->InventoryData->ItemTypeId == Id) return good;
  }
  return nullptr;
}

std::shared_ptr<const SceneObjectType> InventoryItemType::SceneRepresentation(
    const IStaticDataService& service) const {
  if (!SceneRepresentationId) return nullptr;
  return AsType(*SceneRepresentationId, service);
}

std::shared_ptr<const InventoryItemType> InventoryItemType::NextLevel(
    const IStaticDataService& service) const {
  return RowOf(service, NextId);
}

std::shared_ptr<const InventoryItemType> InventoryItemType::PreviousLevel(
    const IStaticDataService& service) const {
  return RowOf(service, PreviousId);
}

int32_t InventoryItemType::Level(const IStaticDataService& service) const {
  // The condition never holds, so the walk is not cut short and the steps cover the whole chain of
  // previous types.
  return WalkChain(service, *this, &InventoryItemType::PreviousId,
                   [](InventoryItemTypeId) { return false; })
      .steps;
}

bool InventoryItemType::HasPreviousLevelOf(InventoryItemTypeId id,
                                           const IStaticDataService& service) const {
  // The walk ends at the first link equal to the id, and an id that is not on the chain gives
  // false.
  return WalkChain(service, *this, &InventoryItemType::PreviousId,
                   [id](InventoryItemTypeId link) { return link == id; })
      .found;
}

bool InventoryItemType::HasNextLevelOf(InventoryItemTypeId id,
                                       const IStaticDataService& service) const {
  return WalkChain(service, *this, &InventoryItemType::NextId,
                   [id](InventoryItemTypeId link) { return link == id; })
      .found;
}

int32_t InventoryItemType::SoftCurrencyPrice(std::optional<double> coefficient) const {
  // A missing coefficient counts as 1 and a type without recycling data as a price of 0. A price
  // of 5 with the coefficient 0.5 gives 2.5, which rounds to 3; a negative result is raised to 0
  // below.
  const double value = (RecyclingInfo ? RecyclingInfo->SoftCurrency : 0) * coefficient.value_or(1);
  return std::max(0, TruncateToInt32(std::round(value)));  // std::round: halves away from zero
}

std::shared_ptr<InventoryItem> InventoryItemType::New(int32_t count) const {
  // Id stays 0, as item ids have a meaning only within a storage and none is known here.
  auto item = std::make_shared<InventoryItem>();
  item->TypeId = Id;
  // Without a storable part the count argument is not kept, and the item's Count() answers 1.
  if (StorableInfo) {
    item->StorableInfo = std::make_shared<StorableObjectInfo>();
    item->StorableInfo->Count = count;
  }
  if (EquipmentInfo) {
    item->EquipmentInfo = std::make_shared<EquipmentObjectInfo>();
    // Copied as an optional: equipment without a maximum gets no durability, so IsBroken stays
    // false for it and DurabilityPercent is absent.
    item->EquipmentInfo->Durability = EquipmentInfo->MaxDurability;
  }
  // The chest starts without goods and without an owner, for the caller to fill in. The qualified
  // name is needed because the plain one means the type's own field inside this method.
  if (PvpChestInfo) item->PvpChest = std::make_shared<game::PvpChestInfo>();
  if (ToolboxInfo) {
    // Each item gets its own object, so spending power on one toolbox leaves the type's Power and
    // other toolboxes unchanged.
    item->ToolboxInfo = std::make_shared<ToolboxObjectInfo>();
    item->ToolboxInfo->Power = ToolboxInfo->Power;
  }
  return item;
}

}  // namespace game
