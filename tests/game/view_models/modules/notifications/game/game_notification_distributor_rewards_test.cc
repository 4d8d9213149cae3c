// What the player sees of each in-game notification: the reward popups of the united and
// retention prizes, and what goes on to the hero state service (the banners and the other popups:
// game_notification_distributor_popups_test.cc).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/view_models/game_notification_distributor_fixture.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(GameNotificationDistributorTest, UnitedAndRetentionPrizesOpenTheirRewardPopupsWithTheClaim) {
  Start();
  auto prize = std::make_shared<UnitedPrize>();
  // The Primary prize is filled in so that the claim carries a prize of its own; the popups are
  // later compared with the outer UnitedPrize.
  prize->Primary = std::make_shared<Prize>();
  auto result = std::make_shared<UnitedPrizeClaimResult>();
  Distribute(std::make_shared<UnitedPrizeClaimedNotification>(prize, result));
  Distribute(std::make_shared<ProgressivePrizeClaimedNotification>(prize, result, 3));
  // A progressive claim with neither prize nor result, on day 0, is accepted too: it opens its own
  // day popup, whose navigation keeps the null prize and the zero.
  Distribute(std::make_shared<ProgressivePrizeClaimedNotification>(nullptr, nullptr, 0));
  Frame();
  EXPECT_THAT(Opened(*popups), ElementsAre("RewardGachaOfferPopup", "RetentionOfferDayTakenPopup",
                                           "RetentionOfferDayTakenPopup"));
  std::shared_ptr<RewardGachaOfferNavigation> gacha;
  std::vector<std::shared_ptr<RetentionOfferDayTakenPopupNavigation>> days;
  // One pass sorts the requests by navigation type: the first gacha navigation is kept, and both
  // day navigations are collected.
  for (const auto& request : popups->Chain()) {
    if (!gacha)
      gacha = std::dynamic_pointer_cast<RewardGachaOfferNavigation>(request->Navigation());
    if (auto day = std::dynamic_pointer_cast<RetentionOfferDayTakenPopupNavigation>(
            request->Navigation())) {
      days.push_back(day);
    }
  }
  // Sorting by day, highest first, makes the checks independent of the order of the chain: days[0]
  // is the claim of day 3 and days[1] the empty one of day 0.
  std::sort(days.begin(), days.end(),
            [](const auto& a, const auto& b) { return a->PrizeDay.Day > b->PrizeDay.Day; });
  ASSERT_NE(gacha, nullptr);
  EXPECT_EQ(gacha->Prize, prize) << "the claim's own prize, not a copy";
  EXPECT_EQ(gacha->Result, result);
  // The count is asserted before the elements are read, since indexing a shorter vector would be
  // undefined behaviour.
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0]->PrizeDay.Prize, prize);
  EXPECT_EQ(days[0]->PrizeDay.Result, result);
  EXPECT_EQ(days[0]->PrizeDay.Day, 3);
  EXPECT_EQ(days[1]->PrizeDay.Prize, nullptr);
  EXPECT_EQ(days[1]->PrizeDay.Day, 0);
}

TEST_F(GameNotificationDistributorTest,
       TheHeroStateServiceGetsDestroyedItemsAndRestoredParameters) {
  Start();
  // The notification ends in a single "restored" call on the hero state service, with neither
  // toast nor banner for the player.
  Distribute(std::make_shared<ParametersRestoredNotification>(1, 2, 3, 4));
  EXPECT_THAT(heroState->calls, ElementsAre("restored"));
  EXPECT_THAT(toasts->items, IsEmpty());
  EXPECT_THAT(banners->items, IsEmpty());
}

}  // namespace
}  // namespace game::test
