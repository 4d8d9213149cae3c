/*
 * Converts prizes, gacha pools and owned goods into rows for the bank item view models. Prize and
 * pool rows are paired with a position from the optional order, stably sorted and then stripped of
 * it; owned goods are sorted by kind and name instead. Two-part prizes are converted part by part
 * and joined, so sorting never mixes primary and secondary goods.
 */
#include "game/view_models/modules/bank/bank_item_settable_data_extensions.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/static_data_service.h"
#include "platform/text/culture_compare.h"

namespace game {

std::vector<BankItemViewModel::SettableData> BankItemSettableDataExtensions::AsSettableData(
    const Prize& prize, const PrizeOrder* order, const RewardClaimedInfo* resultData,
    bool asPrimary) {
  std::vector<std::pair<int32_t, BankItemViewModel::SettableData>> rows;
  if (!prize.Items) return {};
  // Without an order every good gets the same last position, and the stable sort keeps the prize's
  // own sequence.
  const bool ordered = order != nullptr && order->Items.has_value();
  for (const auto& [typeId, count] : *prize.Items) {
    BankItemViewModel::SettableData row;
    row.BankItemTypeId = typeId;
    row.Count = count;
    row.IsPrimary = asPrimary;
    // The learnt flag is computed only when claim data with static data is given; otherwise the
    // row keeps its default.
    if (resultData != nullptr && resultData->StaticData != nullptr) {
      const auto type = BankItemTypeIdExtensions::AsType(typeId, *resultData->StaticData);
      row.IsLearnt =
          IsBlueprintLearned(type.get(), *resultData->StaticData, resultData->LearnedBlueprints);
    }
    // TryGetValue clears its out value on a miss: an unplaced good keeps the last position.
    int32_t position = std::numeric_limits<int32_t>::max();
    if (int32_t placed = 0; ordered && order->Items->TryGetValue(typeId, placed)) position = placed;
    rows.emplace_back(position, row);
  }
  // With A placed at 2, B at 1 and C unplaced, the sequence A, C, B becomes B, A, C. Goods sharing
  // a position keep their relative order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<BankItemViewModel::SettableData> data;
  data.reserve(rows.size());
  for (auto& [position, row] : rows) data.push_back(row);
  return data;
}

// Each part is sorted on its own, so a secondary good at position 1 still follows a primary good
// at position 5. A missing part adds no rows.
std::vector<BankItemViewModel::SettableData> BankItemSettableDataExtensions::AsSettableData(
    const UnitedPrize& unitedPrize, const PrizeOrder* order, const RewardClaimedInfo* resultData) {
  std::vector<BankItemViewModel::SettableData> rows;
  if (unitedPrize.Primary) rows = AsSettableData(*unitedPrize.Primary, order, resultData, true);
  if (unitedPrize.Secondary) {
    auto secondary = AsSettableData(*unitedPrize.Secondary, order, resultData, false);
    rows.insert(rows.end(), secondary.begin(), secondary.end());
  }
  return rows;
}

namespace {

// Marks a good the order does not mention; the comparator in PoolRows tests for it explicitly.
constexpr int32_t kUnplaced = std::numeric_limits<int32_t>::max();

// Shared by both pool overloads, which differ in direction and in the primary flag. Null pool
// entries are skipped, and a pool without items gives no rows.
std::vector<BankItemViewModel::SettableData> PoolRows(const GachaPool& pool, bool asPrimary,
                                                      bool descending) {
  std::vector<std::pair<int32_t, BankItemViewModel::SettableData>> rows;
  if (!pool.PoolItems) return {};
  const bool ordered = pool.Order != nullptr && pool.Order->Items.has_value();
  for (const auto& item : *pool.PoolItems) {
    if (!item) continue;
    BankItemViewModel::SettableData row;
    row.BankItemTypeId = item->BankItemTypeId;
    row.Count = item->Count;
    row.IsPrimary = asPrimary;
    int32_t position = kUnplaced;
    if (int32_t placed = 0;
        ordered && pool.Order->Items->TryGetValue(item->BankItemTypeId, placed)) {
      position = placed;
    }
    rows.emplace_back(position, row);
  }
  std::stable_sort(rows.begin(), rows.end(), [descending](const auto& a, const auto& b) {
    // Unplaced goods go last in both directions. Positions 1, unplaced, 3 sort descending to 3, 1,
    // unplaced; a plain greater-than would put the unplaced one first, as its marker is the
    // largest value. Two unplaced goods compare as equal and keep the pool's order.
    if (a.first == kUnplaced || b.first == kUnplaced)
      return b.first == kUnplaced && a.first != kUnplaced;
    return descending ? a.first > b.first : a.first < b.first;
  });
  std::vector<BankItemViewModel::SettableData> data;
  data.reserve(rows.size());
  for (auto& [position, row] : rows) data.push_back(row);
  return data;
}

void AppendBankRows(std::vector<BankItemViewModel::SettableData>& to,
                    std::vector<BankItemViewModel::SettableData> rows) {
  to.insert(to.end(), rows.begin(), rows.end());
}

}  // namespace

std::vector<BankItemViewModel::SettableData> BankItemSettableDataExtensions::AsSettableData(
    const GachaPrize& prize) {
  std::vector<BankItemViewModel::SettableData> rows;
  if (prize.PrimaryPool) AppendBankRows(rows, AsSettableData(*prize.PrimaryPool, true));
  if (prize.SecondaryPool) AppendBankRows(rows, AsSettableData(*prize.SecondaryPool, false));
  return rows;
}

// Calls the overload without a flag, so each pool is sorted by descending position and no row is
// marked primary. The primary pool still comes first.
std::vector<BankItemViewModel::SettableData>
BankItemSettableDataExtensions::GetBankItemsSettableDataDescOrder(const GachaPrize& prize) {
  std::vector<BankItemViewModel::SettableData> rows;
  if (prize.PrimaryPool) AppendBankRows(rows, AsSettableData(*prize.PrimaryPool));
  if (prize.SecondaryPool) AppendBankRows(rows, AsSettableData(*prize.SecondaryPool));
  return rows;
}

std::vector<BankItemViewModel::SettableData> BankItemSettableDataExtensions::AsSettableData(
    const GachaPool& pool, bool asPrimary) {
  return PoolRows(pool, asPrimary, false);
}

std::vector<BankItemViewModel::SettableData> BankItemSettableDataExtensions::AsSettableData(
    const GachaPool& pool) {
  return PoolRows(pool, false, true);
}

std::vector<BankItemViewModel::SettableData> BankItemSettableDataExtensions::AsSettableData(
    const std::vector<std::shared_ptr<BankItem>>& bankItems, const IStaticDataService& staticData,
    bool asPrimary) {
  // Sort keys worked out once per good, so that the comparator needs no static data lookups. The
  // item pointer is borrowed from bankItems and used only within this call.
  struct Entry {
    BankItemSortingType kind;
    bool named;
    std::string name;
    const BankItem* item;
  };
  std::vector<Entry> entries;
  for (const auto& item : bankItems) {
    if (!item) continue;
    const auto type = item->Type(staticData);
    // A known type without name text still counts as named and sorts with an empty name; only an
    // unknown type clears the flag.
    const auto name = type ? LocalizedText::ToText(type->Name) : std::nullopt;
    entries.push_back(
        {GetSortingType(*item, staticData), type != nullptr, name.value_or(""), item.get()});
  }
  // Kind comes first, in the enum's value order. Within a kind, goods of known type precede
  // unknown ones and then follow their names by the culture's rules, not by byte values. Full ties
  // keep the input order.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    if (a.named != b.named) return a.named;
    return platform::text::CompareDefaultCulture(a.name, b.name) < 0;
  });
  std::vector<BankItemViewModel::SettableData> rows;
  rows.reserve(entries.size());
  for (const Entry& entry : entries) {
    BankItemViewModel::SettableData row;
    // An Id of 0 is treated as no id and leaves the row's Id at its default.
    if (entry.item->Id != 0) row.Id = entry.item->Id;
    row.BankItemTypeId = entry.item->TypeId;
    row.Count = entry.item->Count;
    row.IsPrimary = asPrimary;
    row.DurabilityCoef = entry.item->DurabilityCoefficient;
    rows.push_back(row);
  }
  return rows;
}

// Only non-food equipment is Weapon or Armor; missing type data at any step gives Other. Equipment
// that is not a weapon counts as Armor.
BankItemSettableDataExtensions::BankItemSortingType BankItemSettableDataExtensions::GetSortingType(
    const BankItem& item, const IStaticDataService& staticData) {
  const auto type = item.Type(staticData);
  if (!type || !type->InventoryData) return BankItemSortingType::Other;
  const auto inventoryType = type->InventoryData->ItemType(staticData);
  if (!inventoryType || !inventoryType->IsEquipment() || inventoryType->IsFood()) {
    return BankItemSortingType::Other;
  }
  // EquipmentInfo is read only after IsEquipment has passed, so the check above must stay ahead of
  // it.
  return inventoryType->EquipmentInfo->IsWeapon() ? BankItemSortingType::Weapon
                                                  : BankItemSortingType::Armor;
}

// False for an unknown type, a good that is not an inventory item or not a blueprint, and for an
// absent or empty list. BlueprintInfo is read only once IsBlueprint holds.
bool BankItemSettableDataExtensions::IsBlueprintLearned(
    const BankItemType* itemType, const IStaticDataService& staticData,
    const std::optional<std::vector<BlueprintId>>& learntBlueprints) {
  if (itemType == nullptr || !itemType->InventoryData) return false;
  const auto inventoryType = itemType->InventoryData->ItemType(staticData);
  if (!inventoryType || !inventoryType->IsBlueprint()) return false;
  if (!learntBlueprints || learntBlueprints->empty()) return false;
  return std::ranges::find(*learntBlueprints, inventoryType->BlueprintInfo->BlueprintId) !=
         learntBlueprints->end();
}

}  // namespace game
