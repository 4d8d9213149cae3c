// The pending ad rewards: numbering, lookups and removal, their expiry in the normalization, the
// merge of the part, and the ads section's lookups.

#include "game/models/gameplay/modules/ads/sp_ads_wrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/ads/events/n_event_ads_reward_expired.h"
#include "game/models/gameplay/modules/ads/static_ads_data.h"
#include "game/models/gameplay/modules/ads/user_ads_data.h"
#include "json/json_main.h"
#include "support/error_text.h"
#include "support/modules_user.h"

namespace game {
namespace {

// Drives the ads wrapper over a test user and follows pending rewards from numbering through
// lookup and removal to expiry, then checks the static section they are made from. Rewards are
// built by PendingAd and numbered by Add. Changes are observed through the recorded events: a test
// notes the count of change events before a step and compares it afterwards. Expiry goes another
// way, through GetNextEvent on the data part and PostProcess on the event it returns.
const base::DateTime kAdsNow = base::DateTime::FromUnixTimeMilliseconds(1767225600000);

// Leaves the id and the prize unset: the id is given when the reward is added, and these tests
// need no prize.
std::shared_ptr<AdsReward> PendingAd(int32_t typeId, base::DateTime until) {
  auto reward = std::make_shared<AdsReward>();
  reward->TypeId = static_cast<AdsRewardTypeId>(typeId);
  reward->Until = until;
  return reward;
}

class SpAdsWrapperTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  // The expiry events take the model, so it must point at the same user whose ads are checked.
  SpAdsWrapperTest() { model.player = user; }
  ~SpAdsWrapperTest() override { user->Dispose(); }

  SpAdsWrapper& Ads() { return *user->Ads(); }
  // Counts by name prefix over everything recorded so far, so a test that has already added
  // rewards must compare with an earlier count.
  size_t AdsChanges() const {
    size_t count = 0;
    for (const auto& name : events->Recorded()) count += name.starts_with("AdsWrapper.OnChanged");
    return count;
  }
  // Keeps the list order rather than sorting, so a comparison also shows which of several equal
  // rewards was taken.
  std::vector<int32_t> PendingIds() {
    std::vector<int32_t> ids;
    for (const auto& reward : Ads().Rewards()) ids.push_back(reward->Id);
    return ids;
  }
};

TEST_F(SpAdsWrapperTest, AddedRewardsTakeConsecutiveNumbersAndMakeTheListWhenAbsent) {
  ASSERT_FALSE(data->AdsData);
  EXPECT_TRUE(Ads().Rewards().empty());
  Ads().Add(PendingAd(4, kAdsNow));
  ASSERT_TRUE(data->AdsData);
  // Moving the counter away from the list size shows that numbers come from the stored counter:
  // the next two rewards get 10 and 11, and the counter ends at 12.
  data->AdsData->NextRewardId = 10;
  Ads().Add(PendingAd(4, kAdsNow));
  Ads().Add(PendingAd(5, kAdsNow));
  EXPECT_EQ(PendingIds(), (std::vector<int32_t>{0, 10, 11}));
  EXPECT_EQ(data->AdsData->NextRewardId, 12);
  EXPECT_EQ(AdsChanges(), 3u);
}

TEST_F(SpAdsWrapperTest, LookupsTakeTheFirstMatchAndRequiredOnesNameWhatIsMissing) {
  for (int32_t type : {1, 2, 1, 1}) Ads().Add(PendingAd(type, kAdsNow));
  // A plain integer looks up by id, an AdsRewardTypeId by type. The four rewards have ids 0 to 3,
  // so id 2 is the third one, of type 1, while type 1 first matches id 0.
  EXPECT_EQ(Ads().Reward(2)->TypeId, static_cast<AdsRewardTypeId>(1));
  EXPECT_EQ(Ads().Reward(static_cast<AdsRewardTypeId>(1))->Id, 0);
  EXPECT_EQ(Ads().RequiredReward(static_cast<AdsRewardTypeId>(2))->Id, 1);
  EXPECT_EQ(Ads().Reward(9), nullptr);
  EXPECT_EQ(test_support::ErrorText<core::LogicException>([&] { Ads().RequiredReward(9); }),
            "Reward with id '9' was not found.");
  EXPECT_EQ(test_support::ErrorText<core::LogicException>(
                [&] { Ads().RequiredReward(static_cast<AdsRewardTypeId>(3)); }),
            "Reward of type '3' was not found.");
}

TEST_F(SpAdsWrapperTest, RemovalTakesTheFirstRewardsOfATypeInListOrder) {
  // [A1, B1, A2, A3]
  for (int32_t type : {1, 2, 1, 1}) Ads().Add(PendingAd(type, kAdsNow));
  const size_t before = AdsChanges();
  // Ids 0, 2 and 3 are of type 1; taking two of them from the front leaves 1 and 3. The whole call
  // counts as one change, not one for each reward.
  Ads().Remove(static_cast<AdsRewardTypeId>(1), 2);
  EXPECT_EQ(PendingIds(), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(AdsChanges(), before + 1);

  Ads().Remove(static_cast<AdsRewardTypeId>(7), 1);
  Ads().Remove(PendingAd(2, kAdsNow));  // another object of the type
  EXPECT_EQ(PendingIds(), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(AdsChanges(), before + 1) << "nothing removed, nothing queued";

  Ads().Remove(Ads().Reward(3));
  EXPECT_EQ(PendingIds(), (std::vector<int32_t>{1}));
}

TEST_F(SpAdsWrapperTest, ARewardExpiresOnlyWhenItsTimeIsStrictlyBeforeTheTarget) {
  const base::DateTime early = kAdsNow + base::TimeSpan::FromHours(1);
  const base::DateTime late = kAdsNow + base::TimeSpan::FromHours(2);
  // Id 0 gets the late time, ids 1 and 2 the same early one, so the list order differs from the
  // order of expiry.
  for (const auto& until : {late, early, early}) Ads().Add(PendingAd(1, until));
  UserAdsData& part = *data->AdsData;
  EXPECT_EQ(part.GetNextEvent(model, early), nullptr) << "due exactly at the target: stays";

  const size_t before = AdsChanges();
  // With the target at the late time only the two early rewards are due; the late one equals the
  // target and stays.
  auto first = part.GetNextEvent(model, late);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Time(), early);
  auto* expiry = dynamic_cast<NEventAdsRewardExpired*>(first.get());
  ASSERT_TRUE(expiry);
  EXPECT_EQ(expiry->Expired()->Id, 1) << "the first in list order of two equal times";
  first->PostProcess(model, early);
  EXPECT_EQ(PendingIds(), (std::vector<int32_t>{0, 2}));

  // Reward 1 is gone by now, so the same target yields the next due reward, id 2.
  auto second = part.GetNextEvent(model, late);
  ASSERT_TRUE(second);
  second->PostProcess(model, early);
  EXPECT_EQ(PendingIds(), (std::vector<int32_t>{0}));
  EXPECT_EQ(part.GetNextEvent(model, late), nullptr);
  // One tick past its time is enough to make the last reward due.
  EXPECT_TRUE(part.GetNextEvent(model, late + base::TimeSpan::FromTicks(1)));
  EXPECT_EQ(AdsChanges(), before) << "expiry raises no event";
}

TEST_F(SpAdsWrapperTest, TheMergeReplacesEveryMemberAndTheWatchTimesAreReadByKind) {
  // The "u" member has no counterpart in the part: it is accepted on reading and absent when the
  // part is written back.
  data->AdsData = std::make_shared<UserAdsData>(*json::FromJsonStr<UserAdsData>(
      R"({"n":3,"r":[{"i":2,"t":1,"e":1767225600000}],"w":{"2":1767225600000},"u":5})"));
  EXPECT_EQ(Ads().LastWatchedTime(AdsType::Reward), kAdsNow);
  EXPECT_EQ(Ads().LastWatchedTime(AdsType::Effects), std::nullopt);
  EXPECT_EQ(json::ToJsonStr(*data->AdsData),
            R"({"n":3,"r":[{"i":2,"t":1,"e":1767225600000}],"w":{"2":1767225600000}})");

  // Only the counter is sent. Members missing from the incoming part are cleared in the held one,
  // not kept.
  UserAdsData incoming = *json::FromJsonStr<UserAdsData>(R"({"n":8})");
  const int32_t heldHash = data->AdsData->CalcHash();
  const size_t before = AdsChanges();
  data->AdsData->Update(*user, incoming);
  EXPECT_EQ(data->AdsData->NextRewardId, 8);
  EXPECT_FALSE(data->AdsData->Rewards);
  EXPECT_FALSE(data->AdsData->Watched);
  EXPECT_NE(data->AdsData->CalcHash(), heldHash);
  EXPECT_EQ(AdsChanges(), before);
}

TEST(StaticAdsDataTest, LookupsAnswerNoneForWhatTheSectionLacks) {
  // Lifetimes are in ticks of 100 nanoseconds, so 36000000000 is one hour, while the cool-down of
  // 600 is in seconds. Both rows have id 4, and the two-hour one is never reached.
  auto section = json::FromJsonStr<StaticAdsData>(
      R"({"r":[{"i":4,"l":36000000000},{"i":4,"l":72000000000}],"c":{"1":600},)"
      R"("e":{"e":[{"i":1,"d":18000000000,"p":0.5}]}})");
  ASSERT_TRUE(section);
  auto type = section->Reward(static_cast<AdsRewardTypeId>(4));
  ASSERT_TRUE(type);
  EXPECT_EQ(type->Lifetime, base::TimeSpan::FromHours(1)) << "the first row of the id";
  EXPECT_EQ(section->Reward(static_cast<AdsRewardTypeId>(5)), nullptr);
  EXPECT_EQ(section->Cooldown(AdsType::SessionChest), base::TimeSpan::FromSeconds(600));
  EXPECT_EQ(section->Cooldown(AdsType::Reward), std::nullopt);
  // A section without any cool-down table answers none, like a table without the kind.
  EXPECT_EQ(StaticAdsData().Cooldown(AdsType::Reward), std::nullopt);
  ASSERT_TRUE(section->Effects && section->Effects->All);
  EXPECT_EQ((*section->Effects->All)[0]->Power, 0.5);

  // A new reward lives from the given time: now plus the one-hour lifetime. Its prize stays empty.
  auto reward = type->New(kAdsNow);
  EXPECT_EQ(reward->TypeId, static_cast<AdsRewardTypeId>(4));
  EXPECT_EQ(reward->Until, kAdsNow + base::TimeSpan::FromHours(1));
  EXPECT_FALSE(reward->Prize);
  EXPECT_EQ(ToString(AdsType::CraftingBoost), "CraftingBoost");
  // A value outside the named kinds is written as its number.
  EXPECT_EQ(ToString(static_cast<AdsType>(9)), "9");
}

}  // namespace
}  // namespace game
