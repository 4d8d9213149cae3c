/*
 * Opens one popup for each report notification it is given. The constructor registers a private
 * handler per report class, and the inherited Distribute is the entry point that callers use. The
 * handlers ignore the guard and take what they need from the notification itself.
 */
#include "game/view_models/modules/notifications/game_reports/game_reports_distributor.h"

#include <string>

#include "game/view_models/modules/ad_reward_offer/ads_reward_popup_navigation.h"
#include "game/view_models/modules/popups/navigation/reward_popup_navigation.h"
#include "game/view_models/modules/popups/server_notification_popup_navigation.h"

namespace game {

GameReportsDistributor::GameReportsDistributor() {
  using Self = GameReportsDistributor;
  // Distribute is overloaded, so the cast is needed to select the handler for one report class. A
  // new report class needs both an overload and an Add here.
  Add(static_cast<void (Self::*)(Guard, const IngredientMoveReportNotification&)>(
      &Self::Distribute));
  Add(static_cast<void (Self::*)(Guard, const PrizeClaimedReportNotification&)>(&Self::Distribute));
}

void GameReportsDistributor::Distribute(Guard /*guard*/,
                                        const IngredientMoveReportNotification& notification) {
  auto navigation = std::make_shared<ServerNotificationPopupNavigation>();
  navigation->ReportId = notification.ReportId;
  navigation->Open();
}

void GameReportsDistributor::Distribute(Guard /*guard*/,
                                        const PrizeClaimedReportNotification& notification) {
  // Works on a copy; a null prize turns into a default-constructed one, so a reward popup still
  // opens.
  const Prize prize = notification.Prize ? *notification.Prize : Prize();
  // Exactly one of the two popups opens, with the same header and description. The result goes in
  // as a raw pointer, null when the notification has none, while the notification keeps its own
  // shared reference.
  if (prize.Ads) {
    std::make_shared<AdsRewardPopupNavigation>(std::string(RewardChallengeHeaderKey),
                                               std::string(RewardChallengeDescriptionKey), prize,
                                               notification.Result.get())
        ->Open();
    return;
  }
  std::make_shared<RewardPopupNavigation>(std::string(RewardChallengeHeaderKey),
                                          std::string(RewardChallengeDescriptionKey), prize,
                                          notification.Result.get())
      ->Open();
}

}  // namespace game
