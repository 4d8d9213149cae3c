#pragma once

// In-game notifications of claimed prizes: the prizes of an offer, a single prize with its claim
// result, a united prize (primary and secondary parts) and one day of a progressive offer.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/crafting/blueprint_id.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/prizes/prize_claim_result.h"
#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

class OfferPrizeClaimedNotification final : public IGameNotification {
 public:
  OfferPrizeClaimedNotification(std::vector<std::shared_ptr<const Prize>> prizes,
                                std::vector<BlueprintId> learntBlueprints)
      : _prizes(std::move(prizes)), _learntBlueprints(std::move(learntBlueprints)) {}

  const std::vector<std::shared_ptr<const Prize>>& Prizes() const noexcept { return _prizes; }
  const std::vector<BlueprintId>& LearntBlueprints() const noexcept { return _learntBlueprints; }

 private:
  std::vector<std::shared_ptr<const Prize>> _prizes;
  std::vector<BlueprintId> _learntBlueprints;
};

class PrizeClaimedNotification final : public IGameNotification {
 public:
  PrizeClaimedNotification(std::shared_ptr<const game::Prize> prize,
                           std::shared_ptr<const PrizeClaimResult> result)
      : _prize(std::move(prize)), _result(std::move(result)) {}

  const std::shared_ptr<const game::Prize>& Prize() const noexcept { return _prize; }
  const std::shared_ptr<const PrizeClaimResult>& Result() const noexcept { return _result; }

 private:
  std::shared_ptr<const game::Prize> _prize;
  std::shared_ptr<const PrizeClaimResult> _result;
};

}  // namespace game
