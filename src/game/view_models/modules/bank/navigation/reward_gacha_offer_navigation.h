#pragma once

// What a gacha offer gave: the popup "RewardGachaOfferPopup" on the Popups layer over the united
// prize and its claim result, which the opener sets before Open.

#include <memory>

#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/popup_navigation.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/prizes/prize_claim_result.h"

namespace game {

class RewardGachaOfferNavigation final : public core::PopupNavigation<RewardGachaOfferNavigation> {
 public:
  RewardGachaOfferNavigation() : PopupNavigation("RewardGachaOfferPopup", core::LayerId::Popups) {}

  // The primary and secondary prizes given.
  std::shared_ptr<const UnitedPrize> Prize;
  // The claim results of both.
  std::shared_ptr<const UnitedPrizeClaimResult> Result;
};

}  // namespace game
