// Rewarded videos: the kinds' cool-downs and switches, the request's kind and each kind's check
// (the grants: rewarded_video_grants_test.cc).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/models/gameplay/modules/ads/rewarded_video_fixture.h"

namespace game {
namespace {

using base::TimeSpan;
using test::kVideoBench;
using test::RewardedVideoTest;

// Checks when a rewarded video may be watched, without sending anything to a server. CanWatch
// answers for a kind's switch and cool-down alone, while WatchFailure takes a whole request and
// returns the refusal text, or "ok" when nothing refuses it. The tests edit the player's data or
// the statics between calls, so the order of the steps matters: a later check sees all that was
// set before it.
TEST_F(RewardedVideoTest, AKindCoolsDownForItsStaticTimeAndASwitchedOffKindNeverPasses) {
  const base::DateTime now = test::kSceneBedNow;
  struct Case {
    const char* name;
    AdsType kind;
    std::optional<TimeSpan> watchedAgo;
    bool expected;
  };
  // The static cool-down of a session chest is 300 seconds and the bound is inclusive: exactly 300
  // seconds ago passes, 299.9 seconds ago is still refused. The last row was watched at this very
  // moment and passes, because its kind has no entry.
  const Case cases[] = {
      {"never watched", AdsType::SessionChest, std::nullopt, true},
      {"exactly the cool-down ago", AdsType::SessionChest, TimeSpan::FromSeconds(300), true},
      {"a moment short of it", AdsType::SessionChest, TimeSpan::FromMilliseconds(299'900), false},
      {"no cool-down entry", AdsType::CraftingBoost, TimeSpan(), true},
  };
  for (const Case& c : cases) {
    // Clears the watch time the previous row stored; otherwise a row with no watch would inherit
    // it.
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

// The cool-downs are numbers of the static "ad" section: without it a watched kind is refused
// rather than let through at once; a kind never watched waits for nothing.
TEST_F(RewardedVideoTest, WithoutTheStaticAdsSectionAWatchedKindIsRefused) {
  const base::DateTime now = test::kSceneBedNow;
  std::string text = test::VideoStatics();
  const size_t section = text.find(R"("ad":)");
  ASSERT_NE(section, std::string::npos);
  // Cuts from the "ad" key up to the "sc" key, the comma between them included, so the rest stays
  // valid JSON. This relies on "sc" following "ad" in the text.
  text.erase(section, text.find(R"("sc":)") - section);
  statics->Set(test::ReadStaticData(text));

  EXPECT_TRUE(Ads().CanWatch(AdsType::SessionChest, now)) << "never watched";
  EXPECT_EQ(WatchFailure(AdsRequest::ForSessionChest()), "ok");
  // A day is far longer than the usual 300 seconds, so the refusal below comes from the missing
  // section and not from the time.
  Watched(AdsType::SessionChest, now - TimeSpan::FromDays(1));
  EXPECT_FALSE(Ads().CanWatch(AdsType::SessionChest, now));
  EXPECT_EQ(WatchFailure(AdsRequest::ForSessionChest()),
            "0 Static data section 'ad' is not available.");
  // The section is still missing and the kind still watched, so the changed message shows which
  // check runs first.
  Disable({AdsType::SessionChest});
  EXPECT_EQ(WatchFailure(AdsRequest::ForSessionChest()),
            "0 Advertisement cannot be shown: cooldown for 'SessionChest' has not elapsed yet.")
      << "the switch is read first";
}

TEST_F(RewardedVideoTest, TheFirstPresentPartDecidesTheKindAndNoPartIsRefused) {
  // Three parts are set at once and then taken away from the front: the session chest wins over
  // the reward, and the reward wins over the effects.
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
  // Two is the day's limit, so the request that passed just above is now refused.
  data->SessionChestsData->TodayGivenTimes = 2;
  EXPECT_EQ(WatchFailure(AdsRequest::ForSessionChest()),
            "0 Session chest cannot be given: max count exceeded.");

  EXPECT_EQ(WatchFailure(AdsRequest::ForReward(5)), "0 Reward with id '5' was not found.");

  EXPECT_EQ(WatchFailure(AdsRequest::ForCraftingBoost(999)),
            "171 Object with '999' was not found.");
  // rfind with position 0 tests only the start of the text, leaving the rest of the message open.
  EXPECT_EQ(WatchFailure(AdsRequest::ForCraftingBoost(3)).rfind("2 Invalid object type: ", 0), 0u)
      << "the chair is no workbench";
  EXPECT_EQ(WatchFailure(AdsRequest::ForCraftingBoost(kVideoBench)),
            "0 Bench crafting is not in progress.");
  StartBench();
  EXPECT_EQ(WatchFailure(AdsRequest::ForCraftingBoost(kVideoBench)), "ok");

  EXPECT_EQ(WatchFailure(AdsRequest::ForEffects()), "ok");
  // The same request passed one step earlier, so the purchased offer alone causes the refusal.
  data->BankStorageData->PurchasedOffers =
      json::FromJsonStr<std::vector<std::shared_ptr<PurchasedOffer>>>(R"([{"i":1,"rt":4}])");
  EXPECT_EQ(WatchFailure(AdsRequest::ForEffects()),
            "0 Advertisement cannot be shown: status offer is active.");
}

}  // namespace
}  // namespace game
