/*
 * Converts reward data into what a cell displays. RewardChestContents flattens a chest into cell
 * inputs, Set writes one input to the bound properties, and RewardTooltipOf resolves the texts. A
 * chest id is tested before a bank good id throughout, so an input carrying both is treated as a
 * chest.
 */
#include "game/view_models/common/reward_simple_item_view_model.h"

#include <optional>
#include <string>

#include "base/exceptions.h"
#include "core/app/localization.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& RewardCellLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("RewardSimpleItemViewModel");
  return log;
}

// Text that yields no key becomes an empty string without a call to the localization.
std::string RewardCellText(core::ILocalization& localization,
                           const std::shared_ptr<LocalizedText>& text) {
  const auto key = LocalizedText::ToText(text);
  return key ? localization.Localize(*key) : std::string();
}

// The good's kind; none for a good of no kind.
std::optional<BankItemDataType> RewardCellKind(const std::shared_ptr<const BankItemType>& good) {
  // Both a null good and one without any of the three data parts end here, so a caller that gets a
  // kind back may dereference the good without its own null check.
  if (!good || (!good->ResourcesData && !good->InventoryData && !good->EffectData)) {
    return std::nullopt;
  }
  return BankItemDataExtension::GetDataTypeId(*good);
}

}  // namespace

void RewardSimpleItemViewModel::Set(const Data& data) {
  // Set before the branch, so it is replaced for chests and goods alike; an empty result clears
  // the tooltip of the reward this cell showed before.
  Tooltip.Set(RewardTooltipOf(data, *Static, *Localization));
  IsRewardChest.Set(data.RewardChestTypeId.has_value());
  if (data.RewardChestTypeId) {
    RewardChestIconId.Set(static_cast<int32_t>(*data.RewardChestTypeId));
    // The bank good path in turn leaves RewardChestIconId as it was, so in a reused cell
    // IsRewardChest tells which of the values are current.
    return;
  }
  const auto good = data.BankItemTypeId
                        ? BankItemTypeIdExtensions::AsType(*data.BankItemTypeId, *Static)
                        : nullptr;
  // Warns only when an id was given but not found; an input with no id at all quietly gets icon 0.
  if (data.BankItemTypeId && !good) {
    RewardCellLog().WarnFormat("Bank item type {0} not found: icon 0",
                               static_cast<int32_t>(*data.BankItemTypeId));
  }
  // An empty kind compares unequal to InventoryItem, so `good` is dereferenced only when it
  // exists. A resources good with Count 50 gives item 0 and count 50.
  const bool inventory = RewardCellKind(good) == BankItemDataType::InventoryItem;
  InventoryItem->Set(inventory ? static_cast<int32_t>(good->InventoryData->ItemTypeId) : 0);
  Count.Set(data.Count);
}

std::vector<RewardSimpleItemData> RewardChestContents(const RewardChestType& chest) {
  std::vector<RewardSimpleItemData> cells;
  if (!chest.Packages) return cells;
  for (const auto& package : *chest.Packages) {
    // Null packages, packages without items and null items are skipped, and equal items are not
    // merged: packages of 2 and 3 items give 5 cells, even if two of them match.
    if (!package || !package->Items) continue;
    for (const auto& item : *package->Items) {
      if (!item) continue;
      cells.push_back(RewardSimpleItemData{.BankItemTypeId = item->TypeId,
                                           .RewardChestTypeId = item->ChestTypeId,
                                           .Count = item->Count});
    }
  }
  return cells;
}

std::optional<DescriptionTooltipData> RewardTooltipOf(const RewardSimpleItemData& data,
                                                      const IStaticDataService& staticData,
                                                      core::ILocalization& localization) {
  if (data.RewardChestTypeId) {
    // An exception here ends as a warning and no tooltip, so Set goes on to show the chest icon
    // and a list goes on to its other rows.
    try {
      const auto chest = RewardChestTypeIdExtensions::AsType(*data.RewardChestTypeId, staticData);
      return DescriptionTooltipData(RewardCellText(localization, chest->Name),
                                    RewardCellText(localization, chest->Description));
    } catch (const base::Exception& e) {
      RewardCellLog().WarnFormat("No tooltip for the reward chest: {0}", std::string(e.what()));
      return std::nullopt;
    }
  }
  if (!data.BankItemTypeId) return std::nullopt;
  // Unlike the chest lookup above, a missing good is handled as null: RewardCellKind turns it into
  // no kind, and the next check returns.
  const auto good = BankItemTypeIdExtensions::AsType(*data.BankItemTypeId, staticData);
  const auto kind = RewardCellKind(good);
  if (!kind) return std::nullopt;
  switch (*kind) {
    case BankItemDataType::InventoryItem: {
      // The texts come from the item type the good refers to, not from the good's own Name and
      // Description as in the resources case.
      const auto item = good->InventoryData->ItemType(staticData);
      if (!item) return std::nullopt;
      const std::string description = RewardCellText(localization, item->Description);
      return DescriptionTooltipData(static_cast<int32_t>(item->Id),
                                    RewardCellText(localization, item->Name), {description});
    }
    case BankItemDataType::Resources:
      return DescriptionTooltipData(RewardCellText(localization, good->Name),
                                    RewardCellText(localization, good->Description));
    case BankItemDataType::Effect:
      // Effects leave the switch for the shared empty result at the end.
      break;
  }
  return std::nullopt;
}

}  // namespace game
