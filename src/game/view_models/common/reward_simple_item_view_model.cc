#include "game/view_models/common/reward_simple_item_view_model.h"

#include <string>

#include "core/models/network/logic_exception.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/bank_storage/static_bank_data.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/static_data.h"
#include "logging/log_manager.h"

namespace game {

namespace {

logging::ILog& RewardItemLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("RewardSimpleItemViewModel");
  return log;
}

std::string Text(const std::shared_ptr<LocalizedText>& text) {
  return LocalizedText::ToText(text).value_or(std::string());
}

}  // namespace

void RewardSimpleItemViewModel::Set(const Data& data) {
  Tooltip.Set(TooltipOf(data));
  IsRewardChest.Set(data.RewardChestTypeId.has_value());
  if (data.RewardChestTypeId) {
    RewardChestIconId.Set(static_cast<int32_t>(*data.RewardChestTypeId));
    return;
  }
  const auto statics = Static->Data();
  const auto good = data.BankItemTypeId && statics && statics->Bank
                        ? statics->Bank->Item(*data.BankItemTypeId)
                        : nullptr;
  const bool inventory =
      good && good->InventoryData &&
      BankItemDataExtension::GetDataTypeId(*good) == BankItemDataType::InventoryItem;
  InventoryItem->Set(inventory ? static_cast<int32_t>(good->InventoryData->ItemTypeId) : 0);
  Count.Set(data.Count);
}

std::optional<DescriptionTooltipData> RewardSimpleItemViewModel::TooltipOf(const Data& data) const {
  if (data.RewardChestTypeId) {
    try {
      const auto chest = RewardChestTypeIdExtensions::AsType(*data.RewardChestTypeId, *Static);
      if (chest) return DescriptionTooltipData(Text(chest->Name), Text(chest->Description));
    } catch (const core::LogicException& e) {
      RewardItemLog().WarnFormat("No tooltip for the reward chest: {0}", e.what());
    }
    return std::nullopt;
  }
  const auto statics = Static->Data();
  const auto good = data.BankItemTypeId && statics && statics->Bank
                        ? statics->Bank->Item(*data.BankItemTypeId)
                        : nullptr;
  if (!good) return std::nullopt;
  switch (BankItemDataExtension::GetDataTypeId(*good)) {
    case BankItemDataType::InventoryItem: {
      const auto item = good->InventoryData ? good->InventoryData->ItemType(*Static) : nullptr;
      if (!item) return std::nullopt;
      const std::string description = Text(item->Description);
      return DescriptionTooltipData(static_cast<int32_t>(item->Id), Text(item->Name),
                                    {description});
    }
    case BankItemDataType::Resources:
      return DescriptionTooltipData(Text(good->Name), Text(good->Description));
    default:
      return std::nullopt;
  }
}

}  // namespace game
