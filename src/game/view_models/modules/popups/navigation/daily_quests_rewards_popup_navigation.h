#pragma once

// What opened daily quest reward chests gave: the popup "DailyQuestsRewardsPopup" on the Popups
// layer, one row per roll of each chest.

#include <memory>
#include <utility>
#include <vector>

#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/popup_navigation.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"

namespace game {

class DailyQuestsRewardsPopupNavigation final
    : public core::PopupNavigation<DailyQuestsRewardsPopupNavigation> {
 public:
  explicit DailyQuestsRewardsPopupNavigation(std::vector<std::shared_ptr<OpenedRewardChest>> chests)
      : PopupNavigation("DailyQuestsRewardsPopup", core::LayerId::Popups),
        AdditionalChests(std::move(chests)) {}

  // In the order shown; a null chest shows nothing.
  std::vector<std::shared_ptr<OpenedRewardChest>> AdditionalChests;
};

}  // namespace game
