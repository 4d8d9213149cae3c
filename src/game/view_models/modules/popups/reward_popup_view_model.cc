/*
 * Turns the navigation's reward data into bank item cells when the popup is enabled. OnEnabled
 * picks the source, a claimed prize or an opened chest, and publishes cells, texts and the scroll
 * flag. The claim's blueprint list is kept in _result, through which the chest path decides which
 * cells are learnt.
 */
#include "game/view_models/modules/popups/reward_popup_view_model.h"

#include "core/view_models/collection_setters.h"
#include "game/view_models/modules/bank/bank_item_settable_data_extensions.h"

namespace game {

void RewardPopupViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  const auto& navigation = Navigation();
  if (!navigation) return;  // enabled before any opening: nothing to show
  // Stored before any cell is built, since GetRewardItems reads it through IsBlueprintLearned.
  _result = navigation->OpenedResult;
  // A prize's cells replace a chest's; with neither the cells of an earlier opening go.
  std::vector<BankItemViewModel::SettableData> cells;
  if (navigation->OpenedChest) cells = GetRewardItems(*navigation->OpenedChest);
  if (navigation->OpenedChestPrize) {
    std::optional<RewardClaimedInfo> info;
    if (navigation->OpenedResult) {
      // The call below takes a raw pointer, so info stays alive in this scope until it returns;
      // without a claim result null is passed.
      info.emplace();
      info->StaticData = &*_staticData;
      info->LearnedBlueprints = navigation->OpenedResult;
    }
    cells = BankItemSettableDataExtensions::AsSettableData(*navigation->OpenedChestPrize, nullptr,
                                                           info ? &*info : nullptr, false);
  }
  core::CollectionSetterExtensions::Set(Items, cells);
  Title.SetLocalizedValue(navigation->TitleKey);
  Description.SetLocalizedValue(navigation->DescriptionKey);
  // Strictly more than the limit: 4 cells give false, 5 give true.
  ShowScrollView.Set(static_cast<int32_t>(cells.size()) > SimpleViewItemsCount);
}

std::vector<BankItemViewModel::SettableData> RewardPopupViewModel::GetRewardItems(
    const OpenedRewardChest& chest) const {
  std::vector<BankItemViewModel::SettableData> cells;
  if (!chest.Rolls) return cells;
  for (const auto& roll : *chest.Rolls) {
    // Null rolls are skipped, so there can be fewer cells than rolls.
    if (!roll) continue;
    BankItemViewModel::SettableData cell;
    cell.BankItemTypeId = roll->Item;
    cell.Count = roll->Count;
    cell.IsLearnt =
        IsBlueprintLearned(BankItemTypeIdExtensions::AsType(roll->Item, *_staticData).get());
    cells.push_back(cell);
  }
  return cells;
}

bool RewardPopupViewModel::IsBlueprintLearned(const BankItemType* itemType) const {
  return BankItemSettableDataExtensions::IsBlueprintLearned(itemType, *_staticData, _result);
}

}  // namespace game
