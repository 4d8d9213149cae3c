#pragma once

// A retention offer's day taken: the popup "RetentionOfferDayTakenPopup" on the Popups layer for
// that day's reward.

#include <utility>

#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/popup_navigation.h"
#include "game/view_models/modules/bank/navigation/retention_day_reward_data.h"

namespace game {

class RetentionOfferDayTakenPopupNavigation final
    : public core::PopupNavigation<RetentionOfferDayTakenPopupNavigation> {
 public:
  explicit RetentionOfferDayTakenPopupNavigation(RetentionDayRewardData prizeDay)
      : PopupNavigation("RetentionOfferDayTakenPopup", core::LayerId::Popups),
        PrizeDay(std::move(prizeDay)) {}

  const RetentionDayRewardData PrizeDay;
};

}  // namespace game
