// The challenges' static tables: the type lookup, the tiers, the chest and card pools.

#include "game/models/gameplay/modules/challenges/static_challenges_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/dictionary.h"
#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/challenges/daily_challenge_goals.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"

namespace game {
namespace {

// Parses a section without building its type lookup, so One and Find need a call to Cache first,
// while TierOf and the pools read the parsed lists directly. If the JSON cannot be parsed, the
// failure is recorded with its text and an empty section is returned, so the caller never
// dereferences a missing value.
StaticChallengesData Section(const std::string& json) {
  auto section = json::FromJsonStr<StaticChallengesData>(json);
  EXPECT_TRUE(section) << json;
  return section ? std::move(*section) : StaticChallengesData{};
}

TEST(StaticChallengesDataTest, TheStaticDataCachesTheTypesUnderTheSectionKey) {
  auto data = json::FromJsonStr<StaticData>(
      R"({"ch":{"r":3,"t":[{"i":5,"a":2,"g":2,"r":{"p":20},"c":{"t":2,"g":{"i":[{"t":1,"c":1}]}}},)"
      R"({"i":6,"g":4,"r":{"c":3},"d":{"g":{"o":{"c":20}}}}],"d":3,"p":2,"cp":{"p":5,"g":2}}})");
  // Both are dereferenced below, so the test has to stop here if either is missing.
  ASSERT_TRUE(data && data->Challenges);
  // The lookup by type id is filled here, so this has to run before One or Find is used.
  data->BuildCaches();
  const StaticChallengesData& section = *data->Challenges;
  EXPECT_EQ(section.MaxRerollsCountPerDay, 3);
  const auto craft = section.One(5);
  // The lookup hands out the same object that the list holds, not a copy.
  EXPECT_EQ(craft, section.All[0]);
  EXPECT_EQ(craft->Category, ChallengeCategory::Craft);
  EXPECT_EQ(craft->Reward.ChallengePoints, 20);
  EXPECT_EQ(craft->ActivityOrder, 2);
  EXPECT_TRUE(craft->IsCraft());
  const auto daily = section.One(6);
  EXPECT_TRUE(daily->IsDaily());
  EXPECT_TRUE(daily->Daily->IsBeOnline());
  EXPECT_EQ(daily->Reward.Crystals, 3);
  // An amount left out of the JSON stays unset, which differs from zero: this reward has crystals
  // and no points at all.
  EXPECT_FALSE(daily->Reward.ChallengePoints);
  EXPECT_EQ(section.OldDailyCardsOpenReward.Points, 5);
  EXPECT_EQ(section.OldDailyCardsOpenReward.Crystals, 2);
  // For an unknown id One throws, while Find gives back nothing; callers choose between them by
  // whether a missing type is an error.
  EXPECT_THROW((void)section.One(7), base::KeyNotFoundException);
  EXPECT_FALSE(section.Find(7));
}

TEST(StaticChallengesDataTest, ARepeatedTypeIdFailsTheCacheAndLeavesNoLookup) {
  // Id 5 stands first and third, with 6 between them, so 6 has already been read when the repeat
  // is found.
  auto section = Section(R"({"t":[{"i":5},{"i":6},{"i":5}]})");
  try {
    section.Cache();
    ADD_FAILURE();
  } catch (const base::InvalidOperationException& e) {
    EXPECT_EQ(std::string(e.what()), "Challenge type '5' is listed twice in the challenges data.");
  }
  // Even 6, which is not repeated, cannot be found: a failed Cache leaves no half-filled lookup
  // behind.
  EXPECT_FALSE(section.Find(6));
  // Dropping the last entry removes the repeat, and the same section can then be cached again.
  section.All.pop_back();
  section.Cache();
  EXPECT_EQ(section.One(6), section.All[1]);
}

TEST(StaticChallengesDataTest, TheTierIsTheFirstHoldingTheLevelAndNoneIsAFailureListingAll) {
  // Both ends of a tier are inclusive. Level 10 belongs to the first two tiers and goes to the
  // earlier one, so the second in effect starts at 11. The third entry has id 12, so its tier is
  // XII and not III: the name comes from the id and not from the place in the list.
  const auto section =
      Section(R"({"i":[{"i":1,"m":1,"x":10},{"i":2,"m":10,"x":20},{"i":12,"m":21,"x":30}]})");
  EXPECT_EQ(section.TierOf(1), ChallengeTierId::I);
  EXPECT_EQ(section.TierOf(10), ChallengeTierId::I) << "overlapping tiers: the earlier one";
  EXPECT_EQ(section.TierOf(11), ChallengeTierId::II);
  EXPECT_EQ(section.TierOf(20), ChallengeTierId::II);
  EXPECT_EQ(section.TierOf(30), ChallengeTierId::XII);
  // Level 31 is one above the highest upper bound, 30, so no tier holds it.
  try {
    (void)section.TierOf(31);
    ADD_FAILURE();
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 0);
    EXPECT_EQ(std::string(e.what()),
              "Couldn't find tier for user with [ 31 ] level: there are only "
              "[ I | 1 \u2014 10, II | 10 \u2014 20, XII | 21 \u2014 30 ]");
  }
}

TEST(StaticChallengesDataTest, PoolsAnswerTheEntryOfARevisionInsideTheirLists) {
  // The first chest names a single reward chest, the second has a map from tier to reward chest.
  // The rewards pool has an empty list, and the old card pool has one card.
  const auto section =
      Section(R"({"ip":{"e":[{"i":1,"p":30,"r":20000},{"i":2,"p":40,"w":{"1":20001,"2":20002}}]},)"
              R"("rp":{"e":[]},"o":{"c":[{"c":[4,5]}]}})");
  // A revision is a zero-based index into the pool, so revision 1 gives the second chest.
  const auto second = section.InitialRewardsPool.ChestOfRevision(1);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Id, ChallengeChestId::StartChest2);
  EXPECT_EQ(second->RequiredPoints, 40);
  // A chest with rewards by tier has its single reward unset, so a reader has to look at both
  // fields.
  EXPECT_FALSE(second->RewardChestTypeId);
  EXPECT_EQ(second->RewardChestsByTier[2], 20002);
  EXPECT_EQ(section.InitialRewardsPool.ChestOfRevision(0)->RewardChestTypeId,
            RewardChestTypeId::SingleToolChest1);
  // With two chests the valid revisions are 0 and 1; a revision outside them gives nothing and
  // does not throw.
  EXPECT_FALSE(section.InitialRewardsPool.ChestOfRevision(2)) << "a revision at the pool's size";
  EXPECT_FALSE(section.InitialRewardsPool.ChestOfRevision(-1));
  EXPECT_FALSE(section.RewardsPool.ChestOfRevision(0));

  EXPECT_EQ(section.OldInitialDailyCardsPool.CardOfRevision(0)->ChallengeTypeIds,
            (std::vector<int32_t>{4, 5}));
  EXPECT_FALSE(section.OldInitialDailyCardsPool.CardOfRevision(1));
  // A pool built in code starts without a list of cards, and a lookup in it must cope with that.
  // WithCard creates the list when needed and returns the pool, so calls can be chained.
  DailyChallengeCardPool built;
  EXPECT_FALSE(built.CardOfRevision(0));
  built.WithCard({1, 2}).WithCard({3});
  ASSERT_TRUE(built.Cards);
  EXPECT_EQ(built.CardOfRevision(1)->ChallengeTypeIds, std::vector<int32_t>{3});
}

TEST(StaticChallengesDataTest, ATypeIsOneTimeByItsKillTemplateOrElseItsCraftTemplate) {
  struct Case {
    const char* json;
    bool oneTime;
  };
  // One template of kind 1 is enough, whether it is the kill or the craft one, and the other
  // cannot cancel it. A type with neither template, such as the build type in the last row, is not
  // one-time.
  const Case cases[] = {
      {R"({"k":{"t":1}})", true},
      {R"({"c":{"t":1}})", true},
      {R"({"k":{"t":2},"c":{"t":1}})", true},
      {R"({"k":{"t":1},"c":{"t":2}})", true},
      {R"({"k":{"t":2},"c":{"t":2}})", false},
      {R"({"b":{"o":1}})", false},
  };
  for (const Case& c : cases) {
    const auto type = json::FromJsonStr<ChallengeType>(c.json);
    ASSERT_TRUE(type) << c.json;
    EXPECT_EQ(type->IsOneTime(), c.oneTime) << c.json;
  }
}

TEST(StaticChallengesDataTest, EnumerationsPrintByNameAndAnXpTemplateMakesAFreshGoal) {
  EXPECT_EQ(ToString(ChallengeTierId::VIII), "VIII");
  // A value without a name prints as its number, so an unknown tier can still be read in a
  // message.
  EXPECT_EQ(ToString(static_cast<ChallengeTierId>(13)), "13");
  EXPECT_EQ(ToString(ChallengeChestId::StartChest4), "StartChest4");
  EXPECT_EQ(ToString(ChallengeChestId::DefaultChest10), "DefaultChest10");
  EXPECT_EQ(ToString(ChallengeCategory::Daily), "Daily");
  DailyChallengeGainXpGoalType type;
  type.Amount = 250;
  // The new goal copies the required amount from the template and starts with nothing completed.
  const auto goal = type.New();
  EXPECT_EQ(goal->RequiredAmount, 250);
  EXPECT_EQ(goal->CompletedAmount, 0);
}

}  // namespace
}  // namespace game
