/*
 * Carries a claim's outcome to whoever shows it: constructors move their arguments into public
 * const fields, and no other logic is here. The fields can't be reassigned, but the objects behind
 * the pointers are shared, so a later change to a prize or result shows here too.
 */
#pragma once

// In-game notifications of claimed prizes, queued in the player's notification queue for the
// screens' distributor. The prizes and results are the claim's own objects, shared.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/crafting/blueprint_id.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/prizes/prize_claim_result.h"
#include "game/models/gameplay/notifications/game_notification.h"

namespace game {

// A retention step taken: its prize, the claim's result and the step.
class ProgressivePrizeClaimedNotification final : public IGameNotification {
 public:
  ProgressivePrizeClaimedNotification(std::shared_ptr<UnitedPrize> prize,
                                      std::shared_ptr<UnitedPrizeClaimResult> result, int32_t index)
      : Prize(std::move(prize)), Result(std::move(result)), Index(index) {}

  const std::shared_ptr<UnitedPrize> Prize;
  const std::shared_ptr<UnitedPrizeClaimResult> Result;
  const int32_t Index;
};

// A single prize and its result, with no step number.
class PrizeClaimedNotification final : public IGameNotification {
 public:
  PrizeClaimedNotification(std::shared_ptr<game::Prize> prize,
                           std::shared_ptr<PrizeClaimResult> result)
      : Prize(std::move(prize)), Result(std::move(result)) {}

  // The type is written game::Prize because the field of the same name hides it inside the class.
  const std::shared_ptr<game::Prize> Prize;
  const std::shared_ptr<PrizeClaimResult> Result;
};

// A prize of two parts announced whole, so one notification covers both.
class UnitedPrizeClaimedNotification final : public IGameNotification {
 public:
  UnitedPrizeClaimedNotification(std::shared_ptr<UnitedPrize> prize,
                                 std::shared_ptr<UnitedPrizeClaimResult> result)
      : Prize(std::move(prize)), Result(std::move(result)) {}

  const std::shared_ptr<UnitedPrize> Prize;
  const std::shared_ptr<UnitedPrizeClaimResult> Result;
};

// Several prizes in one notification: instead of a claim result for each, one list of learnt
// blueprints serves them all.
class OfferPrizeClaimedNotification final : public IGameNotification {
 public:
  OfferPrizeClaimedNotification(std::vector<std::shared_ptr<game::Prize>> prizes,
                                std::vector<BlueprintId> learntBlueprints)
      : Prizes(std::move(prizes)), LearntBlueprints(std::move(learntBlueprints)) {}

  const std::vector<std::shared_ptr<game::Prize>> Prizes;
  const std::vector<BlueprintId> LearntBlueprints;
};

}  // namespace game
