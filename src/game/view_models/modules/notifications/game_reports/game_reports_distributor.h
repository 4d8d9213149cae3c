#pragma once

// The popups of the player's reports: a report of ingredients moved to the inbox opens the server
// notification popup, a claimed prize the reward popup (the ad reward popup when the prize
// carries ad rewards). Main thread, under the caller's read guard.

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/prizes/prize_claim_result.h"
#include "game/view_models/modules/notifications/notification_distributor.h"

namespace game {

// Marks the report notifications.
class IGameReport {
 public:
  virtual ~IGameReport() = default;
};

class IngredientMoveReportNotification final : public IGameReport {
 public:
  explicit IngredientMoveReportNotification(int32_t reportId) : ReportId(reportId) {}

  const int32_t ReportId;
};

class PrizeClaimedReportNotification final : public IGameReport {
 public:
  PrizeClaimedReportNotification(std::shared_ptr<const game::Prize> prize,
                                 std::shared_ptr<const PrizeClaimResult> result)
      : Prize(std::move(prize)), Result(std::move(result)) {}

  const std::shared_ptr<const game::Prize> Prize;
  const std::shared_ptr<const PrizeClaimResult> Result;
};

class GameReportsDistributor final : public NotificationDistributor<IGameReport> {
 public:
  static constexpr std::string_view RewardChallengeHeaderKey =
      "l10n:reward-popup/challenge-chests/header-text#title";
  static constexpr std::string_view RewardChallengeDescriptionKey =
      "l10n:reward-popup/challenge-chests/header-description#label";

  GameReportsDistributor();

  using NotificationDistributor<IGameReport>::Distribute;

 private:
  void Distribute(Guard guard, const IngredientMoveReportNotification& notification);
  void Distribute(Guard guard, const PrizeClaimedReportNotification& notification);
};

}  // namespace game
