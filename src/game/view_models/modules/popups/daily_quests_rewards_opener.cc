/*
 * Gathers the opened chests from a command's answer into one list and opens the rewards popup with
 * it.
 */
#include "game/view_models/modules/popups/daily_quests_rewards_opener.h"

#include <memory>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/daily_quests/commands/daily_quest_reward_cmds.h"
#include "game/view_models/modules/popups/navigation/daily_quests_rewards_popup_navigation.h"

namespace game {

void OpenDailyQuestsRewardsPopup(const GetAndOpenDailyQuestRewardOut& output) {
  std::make_shared<DailyQuestsRewardsPopupNavigation>(
      std::vector<std::shared_ptr<OpenedRewardChest>>{output.Chest})
      ->Open();
}

void OpenDailyQuestsRewardsPopup(const GetAndOpenDailyTotalCompletionRewardOut& output) {
  // Seeded with the main chest so that it leads: the popup lists its rows in this order. Null
  // chests are passed on, as the popup's view model skips them.
  std::vector<std::shared_ptr<OpenedRewardChest>> chests{output.Chest};
  if (output.AdditionalChests) {
    chests.insert(chests.end(), output.AdditionalChests->begin(), output.AdditionalChests->end());
  }
  std::make_shared<DailyQuestsRewardsPopupNavigation>(std::move(chests))->Open();
}

}  // namespace game
