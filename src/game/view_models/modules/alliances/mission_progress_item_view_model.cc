/*
 * Set turns one step's state into the row's displayed values. It gathers the reward into a
 * temporary cell for the tooltip lookup, then writes the plain numbers and flags, with 0 standing
 * for an absent id.
 */
#include "game/view_models/modules/alliances/mission_progress_item_view_model.h"

#include <algorithm>

#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/reward_simple_item_view_model.h"

namespace game {

void MissionProgressItemViewModel::Set(const State& value) {
  const AllianceMissionReward::Item& reward = value.Reward;
  RewardSimpleItemData cell;
  cell.Count = reward.Count;
  if (reward.BankItemTypeId) {
    const auto good = BankItemTypeIdExtensions::AsType(*reward.BankItemTypeId, *_static);
    // A good of unknown type, or one that is not an inventory item, gets icon index 0.
    const bool inventory =
        good && good->InventoryData &&
        BankItemDataExtension::GetDataTypeId(*good) == BankItemDataType::InventoryItem;
    IconIndex->Set(inventory ? static_cast<int32_t>(good->InventoryData->ItemTypeId) : 0);
    cell.BankItemTypeId = reward.BankItemTypeId;
  } else {
    cell.RewardChestTypeId = reward.RewardChestTypeId;
  }
  // The bank good's tooltip first, else the chest's; none keeps the last one.
  if (auto tooltip = RewardTooltipOf(cell, *_static, *_localization)) Tooltip.Set(*tooltip);
  ItemTotalPoints.Set(reward.Points);
  IsRewardChest.Set(reward.RewardChestTypeId.has_value());
  RewardChestTypeId.Set(reward.RewardChestTypeId ? static_cast<int32_t>(*reward.RewardChestTypeId)
                                                 : 0);
  BankItemTypeId.Set(reward.BankItemTypeId ? static_cast<int32_t>(*reward.BankItemTypeId) : 0);
  Level.Set(value.Level);
  Count.Set(reward.Count);
  // Progress outside the range is cut to it: 130 shows as 100, -5 as 0.
  CurrentProgress.Set(std::clamp(value.Progress, 0.0, 100.0));
  // Reaching the exact points counts: a step at 500 is completed with a total of 500.
  Completed.Set(value.TotalPoints >= reward.Points);
}

}  // namespace game
