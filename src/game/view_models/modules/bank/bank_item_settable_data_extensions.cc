#include "game/view_models/modules/bank/bank_item_settable_data_extensions.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

std::vector<BankItemViewModel::SettableData> BankItemSettableDataExtensions::AsSettableData(
    const Prize& prize, const PrizeOrder* order, const RewardClaimedInfo* resultData,
    bool asPrimary) {
  std::vector<std::pair<int32_t, BankItemViewModel::SettableData>> rows;
  if (!prize.Items) return {};
  const bool ordered = order != nullptr && order->Items.has_value();
  for (const auto& [typeId, count] : *prize.Items) {
    BankItemViewModel::SettableData row;
    row.BankItemTypeId = typeId;
    row.Count = count;
    row.IsPrimary = asPrimary;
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
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<BankItemViewModel::SettableData> data;
  data.reserve(rows.size());
  for (auto& [position, row] : rows) data.push_back(row);
  return data;
}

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
