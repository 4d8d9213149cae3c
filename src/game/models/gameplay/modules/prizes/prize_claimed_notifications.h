#pragma once

// In-game notifications of claimed prizes, queued in the player's notification queue for the
// screens' distributor: the prizes of an offer, a single prize with its claim result, a united
// prize (primary and secondary parts) and one day of a progressive offer. The prizes and results
// are the claim's own objects, shared.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/models/gameplay/ids/crafting/blueprint_id.h"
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

class UnitedPrizeClaimedNotification final : public IGameNotification {
 public:
  UnitedPrizeClaimedNotification(std::shared_ptr<const UnitedPrize> prize,
                                 std::shared_ptr<const UnitedPrizeClaimResult> result)
      : _prize(std::move(prize)), _result(std::move(result)) {}

  const std::shared_ptr<const UnitedPrize>& Prize() const noexcept { return _prize; }
  const std::shared_ptr<const UnitedPrizeClaimResult>& Result() const noexcept { return _result; }

 private:
  std::shared_ptr<const UnitedPrize> _prize;
  std::shared_ptr<const UnitedPrizeClaimResult> _result;
};

// A retention step taken: its prize, the claim's result and the step.
class ProgressivePrizeClaimedNotification final : public IGameNotification {
 public:
  ProgressivePrizeClaimedNotification(std::shared_ptr<const UnitedPrize> prize,
                                      std::shared_ptr<const UnitedPrizeClaimResult> result,
                                      int32_t index)
      : _prize(std::move(prize)), _result(std::move(result)), _index(index) {}

  const std::shared_ptr<const UnitedPrize>& Prize() const noexcept { return _prize; }
  const std::shared_ptr<const UnitedPrizeClaimResult>& Result() const noexcept { return _result; }
  int32_t Index() const noexcept { return _index; }

 private:
  std::shared_ptr<const UnitedPrize> _prize;
  std::shared_ptr<const UnitedPrizeClaimResult> _result;
  int32_t _index;
};

}  // namespace game
