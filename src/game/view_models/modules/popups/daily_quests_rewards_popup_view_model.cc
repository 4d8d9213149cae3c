/*
 * Flattens the rolls of the navigation's opened chests into a single list of rows, keeping the
 * order of the chests and of the rolls inside each.
 */
#include "game/view_models/modules/popups/daily_quests_rewards_popup_view_model.h"

#include <vector>

#include "core/view_models/collection_setters.h"

namespace game {

void DailyQuestsRewardsPopupViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  Title.SetLocalizedValue(std::optional<std::string>(DailyQuestRewardTitle));
  Description.SetLocalizedValue(std::optional<std::string>(DailyQuestRewardDescription));
  std::vector<BankItemViewModel::SettableData> rows;
  // Without a navigation the rows stay empty and are still set below, so the popup shows no items.
  if (const auto& navigation = Navigation()) {
    for (const auto& chest : navigation->AdditionalChests) {
      if (!chest || !chest->Rolls) continue;
      // Rolls of one good stay apart.
      for (const auto& roll : *chest->Rolls) {
        if (!roll) continue;
        BankItemViewModel::SettableData row;
        row.BankItemTypeId = roll->Item;
        row.Count = roll->Count;
        rows.push_back(row);
      }
    }
  }
  core::CollectionSetterExtensions::Set(Items, rows);
}

}  // namespace game
