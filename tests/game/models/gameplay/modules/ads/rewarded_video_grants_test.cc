// Rewarded videos: each kind's grant by the command with its reply, its watch time and the session
// chest's reminder (the cool-downs, kinds and checks: rewarded_video_test.cc).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "game/models/gameplay/modules/ads/rewarded_video_fixture.h"

namespace game {
namespace {

using base::TimeSpan;
using test::kReminderId;
using test::kVideoBench;
using test::RewardedVideoTest;
using ::testing::ElementsAre;

// Runs the rewarded-video command against a scripted VideoServer and checks what the answer
// changes in the player's data. Each test sends a request of one kind, then lets the server reply
// or reject, and reads the outcome, the watch time or the pushes that follow. The fixture's
// outcome is shared by all runs of a test, so it has to be read before the next Run. Time stands
// at the bed's fixed now, which lets watch times and push delays be compared exactly.
TEST_F(RewardedVideoTest, ASessionChestVideoGivesTheAnswersChestAndPlansTheReminder) {
  VideoServer server(*factory);
  EXPECT_EQ(Run(AdsRequest::ForSessionChest()), "pending");
  EXPECT_EQ(server.Method(), "Ads.ProcessRewardedVideoUntrusted");
  EXPECT_EQ(server.SentJson(), R"({"x":{"s":{}}})");
  EXPECT_EQ(player->SessionChests()->Current(), nullptr) << "nothing before the answer";

  ProcessRewardedVideoOut out;
  out.Response.SessionChest.emplace().Chest =
      json::FromJsonStr<std::shared_ptr<SessionChest>>(R"({"p":[{"p":{}}]})");
  server.Reply(out);
  EXPECT_EQ(outcome, "ok");
  EXPECT_EQ(player->SessionChests()->Current(), out.Response.SessionChest->Chest);
  EXPECT_EQ(Ads().LastWatchedTime(AdsType::SessionChest), test::kSceneBedNow);
  EXPECT_THAT(Pushes(), ElementsAre(std::to_string(kReminderId) + " 1800"))
      << "one of two chests given today: the static period";
}

TEST_F(RewardedVideoTest, AfterTheDaysLastChestTheReminderWaitsForMidnight) {
  // One chest is already counted, so this video gives the second and last of the day's two. The
  // delay is then 13 * 3600 = 46800 seconds instead of the static 1800.
  data->SessionChestsData->TodayGivenTimes = 1;
  VideoServer server(*factory);
  Run(AdsRequest::ForSessionChest());
  ProcessRewardedVideoOut out;
  out.Response.SessionChest.emplace().Chest =
      json::FromJsonStr<std::shared_ptr<SessionChest>>(R"({"p":[]})");
  server.Reply(out);
  // The bed's time is 11:00 UTC: thirteen hours to the next day.
  EXPECT_THAT(Pushes(), ElementsAre(std::to_string(kReminderId) + " 46800"));
}

TEST_F(RewardedVideoTest, ARewardVideoStoresThePrizeWithoutAReportAndDropsThePendingReward) {
  auto pending = std::make_shared<AdsReward>();
  pending->Until = test::kSceneBedNow + TimeSpan::FromHours(1);
  Ads().Add(pending);
  // Add numbers the reward, so the id can be read only after it; the request and the expected JSON
  // both use it.
  const int32_t id = pending->Id;

  VideoServer server(*factory);
  Run(AdsRequest::ForReward(id));
  EXPECT_EQ(server.SentJson(), R"({"x":{"r":{"i":)" + std::to_string(id) + "}}}");
  ProcessRewardedVideoOut out;
  // The pending reward was stored without a prize; what the player receives comes from the answer.
  out.Response.Reward.emplace().Prize =
      json::FromJsonStr<std::shared_ptr<Prize>>(R"({"i":{"-1":2}})");
  server.Reply(out);
  EXPECT_EQ(outcome, "ok");
  EXPECT_TRUE(Ads().Rewards().empty());
  EXPECT_EQ(data->AccountData->Resources->SoftCurrency, 100);
  // ReportsData and its list may each be absent, and either absence counts as no report, as an
  // empty list does.
  EXPECT_FALSE(data->ReportsData && data->ReportsData->All && !data->ReportsData->All->empty())
      << "no report";
  EXPECT_EQ(Ads().LastWatchedTime(AdsType::Reward), test::kSceneBedNow);
  EXPECT_EQ(Pushes().size(), 1u) << "the reminder follows every kind of video";
}

TEST_F(RewardedVideoTest, ACraftingBoostVideoBoostsTheOrderOnceAndAFinishedOrderLeavesTheBench) {
  StartBench();
  CraftingWrapper& crafting = *player->Crafting();
  ASSERT_EQ(crafting.Orders().size(), 1u);
  // The order is copied out of the list because the second boost empties the list, while its
  // CraftedCount is still checked afterwards.
  const auto order = crafting.Orders()[0];
  // Each call has a server of its own that is gone before the next call, so two boosts are two
  // separate exchanges.
  const auto boost = [this] {
    VideoServer server(*factory);
    Run(AdsRequest::ForCraftingBoost(kVideoBench));
    ProcessRewardedVideoOut out;
    out.Response.CraftingBoost.emplace();
    server.Reply(out);
  };

  boost();
  EXPECT_EQ(outcome, "ok");
  EXPECT_EQ(order->CraftedCount, 1);
  EXPECT_EQ(order->State, OrderState::Active)
      << "the bench holds the second iteration's ingredients";
  ASSERT_EQ(crafting.Orders().size(), 1u);

  boost();
  EXPECT_EQ(outcome, "ok") << "a kind without a cool-down passes again at once";
  EXPECT_EQ(order->CraftedCount, 2);
  EXPECT_TRUE(crafting.Orders().empty()) << "no ingredients for a third: finished";
  EXPECT_FALSE(
      player->Scenes()->Sector()->Object(kVideoBench)->BuildingInfo->BenchInfo->HasOrder());
}

TEST_F(RewardedVideoTest, AnEffectsVideoAppliesTheStaticEffectsAndARejectionChangesNothing) {
  {
    VideoServer server(*factory);
    Run(AdsRequest::ForEffects());
    server.Reject();
    EXPECT_EQ(outcome, "error");
    EXPECT_TRUE(player->Effects()->All().empty());
    EXPECT_FALSE(Ads().LastWatchedTime(AdsType::Effects));
    EXPECT_TRUE(Pushes().empty());
  }
  // The rejected run stored no watch time, so no cool-down blocks this second request at the same
  // moment.
  VideoServer server(*factory);
  Run(AdsRequest::ForEffects());
  ProcessRewardedVideoOut out;
  // The part is present but empty: the effect checked below comes from the static data, not from
  // the answer.
  out.Response.Effects.emplace();
  server.Reply(out);
  EXPECT_EQ(outcome, "ok");
  ASSERT_EQ(player->Effects()->All().size(), 1u);
  EXPECT_EQ(player->Effects()->All()[0]->TypeId, EffectTypeId::FreeSessionChest);
  EXPECT_EQ(AppliedNotifications(), 1);
  EXPECT_EQ(Ads().LastWatchedTime(AdsType::Effects), test::kSceneBedNow);
  EXPECT_EQ(Run(AdsRequest::ForEffects()),
            "0 Advertisement cannot be shown: cooldown for 'Effects' has not elapsed yet.")
      << "cooling down after the watch";
}

}  // namespace
}  // namespace game
