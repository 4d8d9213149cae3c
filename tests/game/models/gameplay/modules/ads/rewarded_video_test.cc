// Rewarded videos: the kinds' cool-downs and switches, the request's kind, each kind's check and
// grant, and the command with its reply, its watch time and the session chest's reminder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/ads/ads_notifications.h"
#include "game/models/gameplay/modules/ads/ads_settings.h"
#include "game/models/gameplay/modules/ads/advertisement.h"
#include "game/models/gameplay/modules/ads/commands/process_rewarded_video_cmd.h"
#include "game/models/gameplay/modules/ads/sp_ads_wrapper.h"
#include "game/models/gameplay/modules/ads/user_ads_data.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/crafting/commands/start_bench_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/crafting_bed.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/sp_effects_wrapper.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/session_chests/session_chests_settings.h"
#include "game/models/gameplay/modules/session_chests/sp_session_chests_wrapper.h"
#include "game/models/gameplay/modules/session_chests/user_session_chests_data.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "json/json_main.h"
#include "support/fake_main_thread.h"
#include "support/inventory_scene_cmd_fixture.h"
#include "support/recording_local_notification_service.h"
#include "support/scene_cmd_fixture.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using base::TimeSpan;
using ::testing::ElementsAre;

constexpr int32_t kReminderId = 33816575;
constexpr int32_t kVideoBench = 7;

// Cool-downs: session chest 300 s, reward 60 s, crafting boost none, effects 600 s; an effects
// video grants the free session chest effect (12) for an hour. Session chests: two a day, 30
// minutes apart. The bank's good -1 is 50 soft currency a unit.
std::string VideoStatics() {
  std::string text = test::CraftingBedStatics();
  return "{"
         R"("ad":{"c":{"1":300,"2":60,"4":600},"e":{"e":[{"i":12,"d":36000000000,"p":1}]}},)"
         R"("sc":{"c":18000000000,"m":2},"ef":{"t":{"12":{"i":12}}},)"
         R"("d":{"i":[{"i":-1,"r":{"r":{"t":50}}}]},)" +
         text.substr(1);
}

class RewardedVideoTest : public test::InventorySceneCmdFixture {
 protected:
  RewardedVideoTest() {
    statics->Set(test::ReadStaticData(VideoStatics()));
    test::FillSceneBedData(*data, test::CraftingBedSector(), test::kSceneBedContainer, true);
    data->CraftingData = std::make_shared<UserCraftingData>();
    data->AccountData = std::make_shared<UserAccountData>();
    data->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(100));
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(R"({"b":[]})");
    data->SessionChestsData = std::make_shared<UserSessionChestsData>();
    data->EffectData = json::FromJsonStr<std::shared_ptr<UserEffectData>>(R"({"n":1,"e":[]})");
    data->AdsData = std::make_shared<UserAdsData>();
    Rebuild();
    auto chests = std::make_shared<SessionChestsSettings>();
    chests->Enabled = true;
    settings->Put(chests);
  }

  SpAdsWrapper& Ads() const { return *player->Ads(); }
  void Disable(std::vector<AdsType> kinds) {
    auto record = std::make_shared<AdsSettings>();
    record->DisabledTypes = std::move(kinds);
    settings->Put(record);
  }
  void Watched(AdsType kind, base::DateTime at) {
    if (!data->AdsData->Watched) data->AdsData->Watched.emplace();
    data->AdsData->Watched->Set(kind, at);
  }
  static std::string Failure(const std::function<void()>& check) {
    try {
      check();
    } catch (const core::LogicException& e) {
      return std::to_string(e.Code()) + " " + e.what();
    }
    return "ok";
  }
  std::string WatchFailure(const AdsRequest& request) {
    return Failure([&] { Ads().EnsureCanWatch(request); });
  }
  // Starts the bench's order and confirms it.
  void StartBench() {
    test::SceneCmdServer<StartBenchCraftingIn> start(*factory);
    std::make_shared<StartBenchCraftingCmd>(kVideoBench)->Execute();
    start.Reply();
  }
  // Runs the command to its sent request; the caller replies or rejects.
  using VideoServer = test::SceneCmdServer<ProcessRewardedVideoIn, ProcessRewardedVideoOut>;
  std::string Run(const AdsRequest& request) {
    outcome = "pending";
    auto cmd = std::make_shared<ProcessRewardedVideoUntrustedCmd>(request);
    cmd->IfOk([this] { outcome = "ok"; }).IfError([this] { outcome = "error"; });
    cmd->Execute();
    return outcome == "error" ? LastFailure() : outcome;
  }
  // The pushes planned so far, as "id delay-in-seconds".
  std::vector<std::string> Pushes() {
    events->Drain();
    pushThread->Drain();
    std::vector<std::string> planned;
    for (const auto& made : pushes->Notifications()) {
      planned.push_back(std::to_string(made->Id()) + " " +
                        std::to_string(static_cast<int64_t>(made->Delay().TotalSeconds())));
    }
    return planned;
  }
  int32_t AppliedNotifications() {
    int32_t count = 0;
    while (auto notification = player->Notifications()->Dequeue()) {
      count += dynamic_cast<const EffectAdvertisementAppliedNotification*>(notification.get()) !=
               nullptr;
    }
    return count;
  }

  std::string outcome;
  std::shared_ptr<test::RecordingLocalNotificationService> pushes =
      std::make_shared<test::RecordingLocalNotificationService>();
  std::shared_ptr<core::test::FakeMainThreadEvents> pushThread =
      std::make_shared<core::test::FakeMainThreadEvents>(
          std::make_shared<core::test::FakeMainThread>());

 private:
  Slot<ILocalNotificationService> _pushesSlot{pushes};
  Slot<core::IMainThreadEvents> _pushThreadSlot{pushThread};
};

TEST_F(RewardedVideoTest, AKindCoolsDownForItsStaticTimeAndASwitchedOffKindNeverPasses) {
  const base::DateTime now = test::kSceneBedNow;
  struct Case {
    const char* name;
    AdsType kind;
    std::optional<TimeSpan> watchedAgo;
    bool expected;
  };
  const Case cases[] = {
      {"never watched", AdsType::SessionChest, std::nullopt, true},
      {"exactly the cool-down ago", AdsType::SessionChest, TimeSpan::FromSeconds(300), true},
      {"a moment short of it", AdsType::SessionChest, TimeSpan::FromMilliseconds(299'900), false},
      {"no cool-down entry", AdsType::CraftingBoost, TimeSpan(), true},
  };
  for (const Case& c : cases) {
    data->AdsData->Watched.reset();
    if (c.watchedAgo) Watched(c.kind, now - *c.watchedAgo);
    EXPECT_EQ(Ads().CanWatch(c.kind, now), c.expected) << c.name;
  }

  data->AdsData->Watched.reset();
  Disable({AdsType::Effects});
  EXPECT_FALSE(Ads().CanWatch(AdsType::Effects, now)) << "switched off, never watched";
  EXPECT_TRUE(Ads().CanWatch(AdsType::SessionChest, now));
  EXPECT_EQ(WatchFailure(AdsRequest::ForEffects()),
            "0 Advertisement cannot be shown: cooldown for 'Effects' has not elapsed yet.")
      << "one message for a switched-off kind";
  Watched(AdsType::SessionChest, now - TimeSpan::FromSeconds(10));
  EXPECT_EQ(WatchFailure(AdsRequest::ForSessionChest()),
            "0 Advertisement cannot be shown: cooldown for 'SessionChest' has not elapsed yet.");
}

TEST_F(RewardedVideoTest, TheFirstPresentPartDecidesTheKindAndNoPartIsRefused) {
  AdsRequest all = AdsRequest::ForEffects();
  all.Reward.emplace().Id = 4;
  all.SessionChest.emplace();
  EXPECT_EQ(SpAdsWrapper::Advertisement(all)->Type(), AdsType::SessionChest);
  all.SessionChest.reset();
  EXPECT_EQ(SpAdsWrapper::Advertisement(all)->Type(), AdsType::Reward);
  EXPECT_EQ(SpAdsWrapper::Advertisement(AdsRequest::ForCraftingBoost(7))->Type(),
            AdsType::CraftingBoost);
  EXPECT_EQ(Failure([] { (void)SpAdsWrapper::Advertisement(AdsRequest()); }),
            "0 Advertisement cannot be shown: unknown type. [ Input: {} ]");
  EXPECT_EQ(json::ToJsonStr(AdsRequest::ForReward(4)), R"({"r":{"i":4}})");
  EXPECT_EQ(json::ToJsonStr(AdsRequest::ForCraftingBoost(7)), R"({"c":{"i":7}})");
}

TEST_F(RewardedVideoTest, EachKindChecksItsOwnRule) {
  EXPECT_EQ(WatchFailure(AdsRequest::ForSessionChest()), "ok");
  data->SessionChestsData->TodayGivenTimes = 2;
  EXPECT_EQ(WatchFailure(AdsRequest::ForSessionChest()),
            "0 Session chest cannot be given: max count exceeded.");

  EXPECT_EQ(WatchFailure(AdsRequest::ForReward(5)), "0 Reward with id '5' was not found.");

  EXPECT_EQ(WatchFailure(AdsRequest::ForCraftingBoost(999)),
            "171 Object with '999' was not found.");
  EXPECT_EQ(WatchFailure(AdsRequest::ForCraftingBoost(3)).rfind("2 Invalid object type: ", 0), 0u)
      << "the chair is no workbench";
  EXPECT_EQ(WatchFailure(AdsRequest::ForCraftingBoost(kVideoBench)),
            "0 Bench crafting is not in progress.");
  StartBench();
  EXPECT_EQ(WatchFailure(AdsRequest::ForCraftingBoost(kVideoBench)), "ok");

  EXPECT_EQ(WatchFailure(AdsRequest::ForEffects()), "ok");
  data->BankStorageData->PurchasedOffers =
      json::FromJsonStr<std::vector<std::shared_ptr<PurchasedOffer>>>(R"([{"i":1,"rt":4}])");
  EXPECT_EQ(WatchFailure(AdsRequest::ForEffects()),
            "0 Advertisement cannot be shown: status offer is active.");
}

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
  const int32_t id = pending->Id;

  VideoServer server(*factory);
  Run(AdsRequest::ForReward(id));
  EXPECT_EQ(server.SentJson(), R"({"x":{"r":{"i":)" + std::to_string(id) + "}}}");
  ProcessRewardedVideoOut out;
  out.Response.Reward.emplace().Prize =
      json::FromJsonStr<std::shared_ptr<Prize>>(R"({"i":{"-1":2}})");
  server.Reply(out);
  EXPECT_EQ(outcome, "ok");
  EXPECT_TRUE(Ads().Rewards().empty());
  EXPECT_EQ(data->AccountData->Resources->SoftCurrency, 100);
  EXPECT_FALSE(data->ReportsData && data->ReportsData->All && !data->ReportsData->All->empty())
      << "no report";
  EXPECT_EQ(Ads().LastWatchedTime(AdsType::Reward), test::kSceneBedNow);
  EXPECT_EQ(Pushes().size(), 1u) << "the reminder follows every kind of video";
}

TEST_F(RewardedVideoTest, ACraftingBoostVideoBoostsTheOrderOnceAndAFinishedOrderLeavesTheBench) {
  StartBench();
  CraftingWrapper& crafting = *player->Crafting();
  ASSERT_EQ(crafting.Orders().size(), 1u);
  const auto order = crafting.Orders()[0];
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
  VideoServer server(*factory);
  Run(AdsRequest::ForEffects());
  ProcessRewardedVideoOut out;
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
