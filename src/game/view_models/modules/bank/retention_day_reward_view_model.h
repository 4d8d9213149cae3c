#pragma once

// One taken day of a retention offer, as the day-taken popup shows it. The day cell's members
// come with the bank's retention screens; the popups that open it hand over RewardDayData.

#include <cstdint>
#include <memory>

#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/prizes/prize_claim_result.h"

namespace game {

class RetentionDayRewardViewModel final {
 public:
  struct RewardDayData {
    std::shared_ptr<const UnitedPrize> Prize;              // the prize given
    std::shared_ptr<const UnitedPrizeClaimResult> Result;  // what the claim gave
    int32_t Day = 0;                                       // the day (step) number
  };
};

}  // namespace game
