#pragma once

// What the server hands out for a loyalty step: the free and the paid chest, already rolled.

#include <memory>

#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "json/record.h"

namespace game {

struct LoyaltyProgramGivenReward final {
  std::shared_ptr<OpenedRewardChest> FreeChest;
  std::shared_ptr<OpenedRewardChest> PaidChest;

  JSON_RECORD(LoyaltyProgramGivenReward, JF(FreeChest, "c"), JF(PaidChest, "p"));
};

}  // namespace game
