#pragma once

// What a retention offer's taken day gave: the prize, the claim's result and the day's number.

#include <cstdint>
#include <memory>

#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/prizes/prize_claim_result.h"

namespace game {

struct RetentionDayRewardData {
  std::shared_ptr<const UnitedPrize> Prize;              // the prize given
  std::shared_ptr<const UnitedPrizeClaimResult> Result;  // what the claim gave
  int32_t Day = 0;                                       // the day (step) number
};

}  // namespace game
