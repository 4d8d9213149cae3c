#pragma once

// What a reward chest type can give, before it is opened: the popup "ChestRewardPreviewPopup" on
// the Popups layer, with a title shown as it stands and the chest's picture.

#include <cstdint>
#include <string>
#include <utility>

#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/popup_navigation.h"
#include "game/models/gameplay/modules/prizes/prize.h"

namespace game {

// The chest's picture.
enum class ChestIconIndex : int32_t {
  Default = 0,
  DailyQuestsChest = 1,
  DailyQuestsMainChest = 2,
  DailyLoyaltyChest = 3,
  WeeklyLoyaltyChest = 4,
  WeeklyLoyaltyMainChest = 5,
  DailyChestBronzeRank = 6,
  DailyChestSilverRank = 7,
  DailyChestGoldRank = 8,
};

class ChestRewardPreviewPopupNavigation final
    : public core::PopupNavigation<ChestRewardPreviewPopupNavigation> {
 public:
  // iconIndex: a ChestIconIndex.
  ChestRewardPreviewPopupNavigation(RewardChestTypeId chestTypeId, std::string title,
                                    int32_t iconIndex)
      : PopupNavigation("ChestRewardPreviewPopup", core::LayerId::Popups),
        ChestTypeId(chestTypeId),
        Title(std::move(title)),
        ChestIcon(iconIndex) {}

  RewardChestTypeId ChestTypeId;
  std::string Title;
  int32_t ChestIcon;
};

}  // namespace game
