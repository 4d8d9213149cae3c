#pragma once

// The reply of a faction reputation reward claim ("Factions.ClaimProgressReward"): the prizes
// given, each with what giving it produced. The title's reward comes last, after the stars'.

#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/prizes/prize_claim_result.h"
#include "json/record.h"

namespace game {

struct ClaimFactionProgressRewardItem {
  std::shared_ptr<game::Prize> Prize;
  std::shared_ptr<PrizeClaimResult> Result;

  JSON_RECORD(ClaimFactionProgressRewardItem, JF(Prize, "p"), JF(Result, "r"));
};

struct ClaimFactionProgressRewardOut {
  using Item = ClaimFactionProgressRewardItem;

  std::optional<std::vector<std::shared_ptr<Item>>> Items;

  JSON_RECORD(ClaimFactionProgressRewardOut, JF(Items, "i"));
};

}  // namespace game
