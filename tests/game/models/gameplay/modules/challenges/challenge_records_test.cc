// The challenge records as the server sends them: the completion of every goal kind, the kill
// entries' matching, the progress steps with their undo, the merges and the hash.

#include "game/models/gameplay/modules/challenges/challenge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/challenges/daily_challenge_card.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"
#include "support/modules_user.h"
#include "support/served_static_data.h"

namespace game {
namespace {

// A parse failure is recorded as a test failure with its JSON, and the null pointer is still
// returned, because a gtest ASSERT cannot be used in a function that returns a value.
std::shared_ptr<Challenge> ChallengeOf(const std::string& json) {
  auto challenge = json::FromJsonStr<std::shared_ptr<Challenge>>(json);
  EXPECT_TRUE(challenge) << json;
  return challenge;
}

// Each row is a bare challenge with only the keys the rule needs, so a row that fails points at
// one rule. Rows holding two goal kinds give them opposite outcomes, which shows which kind was
// consulted.
TEST(ChallengeRecordsTest, EachGoalKindDecidesCompletionByItsOwnRule) {
  struct Case {
    const char* json;
    bool completed;
  };
  // A counted entry is met when its count "c" reaches its requirement "r", and a list needs all
  // its entries met. For example 5 of 3 is complete, but adding an entry at 0 of 1 makes the same
  // challenge incomplete. An empty list has nothing left to do and counts as complete.
  const Case cases[] = {
      {R"({"b":{"g":{"o":[]}}})", true},
      {R"({"b":{"g":{"o":[{"t":5,"b":1},{"t":6,"b":0}]}}})", false},
      {R"({"b":{"g":{"o":[{"t":5,"b":1}]}}})", true},
      {R"({"v":{"g":{"i":[]}}})", true},
      {R"({"v":{"g":{"i":[{"t":3,"v":0}]}}})", false},
      {R"({"c":{"g":{"i":[{"t":1,"r":3,"c":5}]}}})", true},
      {R"({"c":{"g":{"i":[{"t":1,"r":3,"c":5},{"t":2,"r":1,"c":0}]}}})", false},
      {R"({"k":{"g":{"n":[{"r":2,"c":2}]}}})", true},
      {R"({"d":{"g":{"c":{"i":[{"t":1,"r":4,"c":3}]}}}})", false},
      {R"({"d":{"g":{"l":{"c":[]}}}})", true},
      {R"({"d":{"g":{"d":{"r":2,"c":2}}}})", true},
      {R"({"d":{"g":{"b":{"r":1,"c":0}}}})", false},
      {R"({"d":{"g":{"s":{"r":1,"c":1}}}})", true},
      {R"({"d":{"g":{"x":{"r":100,"c":99}}}})", false},
      {R"({"d":{"g":{"o":{"r":600,"c":599.5}}}})", false},
      {R"({"d":{"g":{"o":{"r":600,"c":600.0}}}})", true},
      {R"({"d":{"g":{"v":{"i":[{"t":4,"v":1}]}}}})", true},
      // The daily goal decides before any other kind; among daily kinds Collect comes first.
      {R"({"d":{"g":{"o":{"r":1,"c":0}}},"b":{"g":{"o":[]}}})", false},
      {R"({"d":{"g":{"c":{"i":[]},"o":{"r":1,"c":0}}}})", true},
      // Build decides before Craft.
      {R"({"b":{"g":{"o":[{"t":1,"b":0}]}},"c":{"g":{"i":[]}}})", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChallengeOf(c.json)->IsCompleted(), c.completed) << c.json;
  }
}

TEST(ChallengeRecordsTest, AChallengeWithoutAGoalIsInAnUndefinedStateNamedWithItsJson) {
  // The goal can be absent at three depths: no goal kind at all, a daily goal object with no kind
  // inside it, and a build part without its goal.
  for (const char* json :
       {R"({"i":12,"t":3})", R"({"i":12,"t":3,"d":{"g":{}}})", R"({"i":12,"t":3,"b":{}})"}) {
    const auto challenge = ChallengeOf(json);
    // The Try form must give a false result without throwing here, since a throw at this point
    // would end the test before the checks below.
    EXPECT_FALSE(challenge->TryIsCompleted()) << json;
    try {
      (void)challenge->IsCompleted();
      // Reached only if IsCompleted returns normally, so a missing exception cannot pass
      // unnoticed.
      ADD_FAILURE() << json;
    } catch (const core::LogicException& e) {
      EXPECT_EQ(e.Code(), 0);
      // The expected text serialises the parsed challenge again instead of reusing the input, so
      // it does not depend on how the literal was spelled or which keys it left out.
      EXPECT_EQ(std::string(e.what()), "Challenge [ 12 ] is in undefined state. Json: " +
                                           json::ToJsonStr(*challenge) + ".");
    }
  }
}

class KillEntryTest : public ::testing::Test {
 protected:
  // Items 10 and 11 name each other through "x" and "p", so the chain can be followed from either
  // end. The attack type sits under "q" and "w". Item 30 has "q" without "w", and 99 is left out
  // on purpose for the case of an unknown row.
  void SetUp() override {
    // 10 -> 11: one upgrade chain of slashing weapons; 20: a shooting weapon; 30: no weapon info.
    staticData.Set(test::ReadStaticData(
        R"({"i":{"i":[{"i":10,"x":11,"q":{"w":{"a":1}}},{"i":11,"p":10,"q":{"w":{"a":1}}},)"
        R"({"i":20,"q":{"w":{"a":3}}},{"i":30,"q":{}}]}})"));
  }

  // An absent weapon stays an empty optional all the way to IsSuitable. That is a different case
  // from weapon 99, which has an id but no row.
  bool Suits(const std::string& entry, int32_t scene, int32_t prototype,
             std::optional<int32_t> weapon) {
    auto npc = json::FromJsonStr<KillChallengeGoal::Npc>(entry);
    EXPECT_TRUE(npc) << entry;
    std::optional<InventoryItemTypeId> weaponId;
    if (weapon) weaponId = static_cast<InventoryItemTypeId>(*weapon);
    return npc->IsSuitable(static_cast<SceneTypeId>(scene),
                           static_cast<SceneObjectTypeId>(prototype), weaponId, staticData);
  }

  StaticDataService staticData;
};

TEST_F(KillEntryTest, MatchesThePrototypeThenTheSceneThenTheWeaponOrElseItsAttackType) {
  struct Case {
    const char* entry;
    int32_t scene;
    int32_t prototype;
    std::optional<int32_t> weapon;
    bool suits;
  };
  // Each entry is tried against a kill that differs in one respect. With "w" 10 and "a" 3, weapon
  // 11 suits although its attack type is 1, so the attack type is not consulted once a weapon is
  // named.
  const Case cases[] = {
      {R"({"r":1})", 1, 7, std::nullopt, true},        // nothing set: every kill
      {R"({"t":7,"r":1})", 1, 8, 10, false},           // another prototype
      {R"({"t":7,"s":[1,2],"r":1})", 2, 7, 10, true},  // a listed scene
      {R"({"s":[1,2],"r":1})", 3, 7, 10, false},       // a scene not listed
      {R"({"s":[],"r":1})", 1, 7, 10, false},          // a present empty list: no scene
      {R"({"w":10,"r":1})", 1, 7, 11, true},           // the same upgrade chain
      {R"({"w":10,"r":1})", 1, 7, 20, false},
      {R"({"w":10,"r":1})", 1, 7, std::nullopt, false},  // no weapon known
      {R"({"w":10,"a":3,"r":1})", 1, 7, 11, true},       // the weapon decides before the attack
      {R"({"w":10,"a":1,"r":1})", 1, 7, 20, false},
      {R"({"a":3,"r":1})", 1, 7, 20, true},
      {R"({"a":1,"r":1})", 1, 7, 20, false},
      {R"({"a":1,"r":1})", 1, 7, 30, false},  // a weapon row without weapon information
      {R"({"a":1,"r":1})", 1, 7, 99, false},  // a weapon without a row
      {R"({"a":1,"r":1})", 1, 7, std::nullopt, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Suits(c.entry, c.scene, c.prototype, c.weapon), c.suits)
        << c.entry << " scene " << c.scene << " weapon " << c.weapon.value_or(-1);
  }
}

// Steps are applied straight to the goal entries, with no tracking around them, so what is checked
// is each entry's own arithmetic and the undo it returns.
TEST(ChallengeRecordsTest, StepsCountPastTheRequirementAndUndoRestoresEachField) {
  test::FakeGameplayModel model;
  const auto craft = ChallengeOf(R"({"c":{"g":{"i":[{"t":1,"r":3,"c":0}]}}})");
  // This refers to the entry held by the challenge, not a copy, so a step on it shows in
  // craft->IsCompleted().
  const auto& item = craft->Craft->Goal->Items[0];
  const auto crafted = item->Crafted(5);
  EXPECT_EQ(item->CompletedCount, 5) << "not capped at the 3 required";
  EXPECT_TRUE(craft->IsCompleted());
  crafted->Undo(model);
  EXPECT_EQ(item->CompletedCount, 0);

  // The object has no "b" key, so it starts as not built, and it is the only one, so building it
  // completes the goal.
  const auto build = ChallengeOf(R"({"b":{"g":{"o":[{"t":1}]}}})");
  const auto built = build->Build->Goal->Objects[0]->MakeBuilt();
  EXPECT_TRUE(build->IsCompleted());
  built->Undo(model);
  EXPECT_FALSE(build->IsCompleted());

  const auto daily = ChallengeOf(R"({"d":{"g":{"o":{"r":10,"c":9.5},"d":{"r":2}}}})");
  auto& online = *daily->Daily->Goal->BeOnline;
  // 9.5, 0.25 and their sum 9.75 are exact in binary, so the comparisons are not blurred by
  // rounding.
  const auto gained = online.Gain(0.25);
  EXPECT_DOUBLE_EQ(online.CompletedAmount, 9.75);
  (void)online.Gain(std::nan(""));
  EXPECT_DOUBLE_EQ(online.CompletedAmount, 9.75) << "a NaN amount adds nothing";
  gained->Undo(model);
  EXPECT_DOUBLE_EQ(online.CompletedAmount, 9.5);
  auto& complete = *daily->Daily->Goal->Complete;
  (void)complete.Complete();
  // The first step's undo is discarded. Undoing only the second takes the count from 2 to 1, not
  // back to 0.
  const auto second = complete.Complete();
  EXPECT_EQ(complete.CompletedCount, 2);
  second->Undo(model);
  EXPECT_EQ(complete.CompletedCount, 1);
}

TEST(ChallengeRecordsTest, CountsStopAtTheIntegerBoundsAndTheirUndoStillRestores) {
  test::FakeGameplayModel model;
  const auto kill = ChallengeOf(R"({"k":{"g":{"n":[{"r":1,"c":2147483600}]}}})");
  const auto& npc = kill->Kill->Goal->Npcs[0];
  // 2147483600 + 100 would pass the int32 maximum of 2147483647, so the count gains only 47. An
  // undo that subtracted the requested 100 would end at 2147483547, which the check after it rules
  // out.
  const auto step = npc->Complete(100);
  EXPECT_EQ(npc->CompletedCount, std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(kill->IsCompleted());
  step->Undo(model);
  EXPECT_EQ(npc->CompletedCount, 2147483600);

  auto xp =
      json::FromJsonStr<std::shared_ptr<DailyChallengeGainXpGoal>>(R"({"r":5,"c":-2147483600})");
  (void)xp->Gain(-100);
  // The lower bound holds as well: -2147483600 - 100 would fall below -2147483648, so the amount
  // stops there instead of wrapping to a positive value.
  EXPECT_EQ(xp->CompletedAmount, std::numeric_limits<int32_t>::min());
}

// An undo may outlive the entry it changed, for instance when the entry has been replaced
// meanwhile. The test has no check after the undo: it passes if the call returns normally.
TEST(ChallengeRecordsTest, AStepsUndoLeavesAnEntryThatIsNoLongerHeldAlone) {
  test::FakeGameplayModel model;
  auto location = std::make_shared<VisitChallengeGoal::Location>();
  const auto visit = location->Visit();
  EXPECT_TRUE(location->IsVisited);
  // Drops the test's only reference to the location before the undo runs.
  location.reset();
  visit->Undo(model);  // nothing to restore, nothing read
}

TEST(ChallengeRecordsTest, EqualCounterGoalsHashAlikeAndTheirCountsChangeTheHash) {
  const auto a = ChallengeOf(R"({"i":1,"t":2,"d":{"g":{"b":{"r":3,"c":1}}}})");
  const auto b = ChallengeOf(R"({"i":1,"t":2,"d":{"g":{"b":{"r":3,"c":1}}}})");
  // The two challenges are parsed separately and share no objects, so equal hashes must come from
  // their contents and not from addresses.
  EXPECT_EQ(a->CalcHash(), b->CalcHash());
  (void)b->Daily->Goal->LearnBlueprint->Learn();
  // Learn raises the count of b from 1 to 2 while a stays at 1, so a step applied in memory
  // changes the hash as a different served count would.
  EXPECT_NE(a->CalcHash(), b->CalcHash());
  // Each key picks one daily counter goal. For "x" the pair is {"d":{"g":{"x":{"r":3,"c":1}}}} and
  // the same with "c":2, so a kind whose count was left out of the hash would fail under its own
  // key.
  for (const char* kind : {"d", "b", "s", "x", "o"}) {
    const std::string one = std::string(R"({"d":{"g":{")") + kind + R"(":{"r":3,"c":1}}}})";
    const std::string two = std::string(R"({"d":{"g":{")") + kind + R"(":{"r":3,"c":2}}}})";
    EXPECT_EQ(ChallengeOf(one)->CalcHash(), ChallengeOf(one)->CalcHash()) << kind;
    EXPECT_NE(ChallengeOf(one)->CalcHash(), ChallengeOf(two)->CalcHash()) << kind;
  }
}

class UserChallengesDataTest : public ::testing::Test {
 protected:
  std::shared_ptr<UserChallengesData> Part(const std::string& json) {
    auto part = json::FromJsonStr<std::shared_ptr<UserChallengesData>>(json);
    EXPECT_TRUE(part) << json;
    return part;
  }
  // Runs the real merge against the bed's user. The incoming part is released when this returns,
  // so later checks see only what the held part has kept.
  void Merge(const std::string& json) {
    auto incoming = Part(json);
    bed.data->ChallengesData->Update(*bed.user, *incoming);
  }
  // Looks the part up again on each call, because tests assign a new one to the bed.
  UserChallengesData& Held() { return *bed.data->ChallengesData; }

  test::ModulesUserBed bed;
};

TEST_F(UserChallengesDataTest, TheMergeKeepsHeldChallengesByIdAndQueuesOnChanged) {
  bed.data->ChallengesData =
      Part(R"({"n":5,"p":3,"c":[{"i":1,"t":10,"c":{"g":{"i":[]}}},{"i":2,"t":11}],"l":1,)"
           R"("e":{"r":1},"d":{"c":[{"i":3,"c":[{"i":4,"t":20}]}]}})");
  // These pointers are taken before the merge so that the checks can tell an object updated in
  // place from a new one with equal contents.
  const auto kept = (*Held().All)[1];
  const auto chests = Held().Chests;
  const auto card = Held().OldDaily->Cards[0];
  const auto cardChallenge = card->Challenges[0];
  // The event count before the merge. The later size check needs it to prove that the merge itself
  // queued something.
  const size_t before = bed.events->Recorded().size();

  Merge(R"({"n":7,"p":9,"c":[{"i":2,"t":12,"r":1,"k":{"g":{"n":[]}}},{"i":6,"t":13}],)"
        R"("r":[10],"g":{"2":4},"l":2,"e":{"r":2,"i":1},)"
        R"("d":{"r":4,"c":[{"i":3,"o":1,"c":[{"i":4,"t":21}]}]}})");

  EXPECT_EQ(Held().NextId, 7);
  EXPECT_EQ(Held().Points, 9);
  EXPECT_EQ(Held().Rerolls, 2);
  EXPECT_EQ(Held().ReceivedChallengeTypeIds, std::vector<int32_t>{10});
  EXPECT_EQ(Held().ReceivedChallengesCountByCategory[2], 4);
  // Id 1 is missing from the incoming list and is dropped, id 2 is kept and id 6 is added, which
  // leaves two.
  ASSERT_EQ(Held().All->size(), 2U);
  EXPECT_EQ((*Held().All)[0], kept) << "the held challenge, updated in place";
  EXPECT_EQ(kept->TypeId, 12);
  EXPECT_TRUE(kept->IsRewardTaken);
  // The held challenge 2 had no goal before, so the merge must also bring in a goal kind that was
  // absent.
  EXPECT_TRUE(kept->IsKill());
  EXPECT_EQ((*Held().All)[1]->Id, 6);
  EXPECT_EQ(Held().Chests, chests);
  EXPECT_EQ(chests->Revision, 2);
  EXPECT_TRUE(chests->IsInitialMode);
  EXPECT_EQ(Held().OldDaily->Cards[0], card);
  EXPECT_TRUE(card->IsOpened);
  EXPECT_EQ(card->Challenges[0], cardChallenge);
  // The identity holds down to a challenge inside a card: same object, with its type changed from
  // 20 to 21.
  EXPECT_EQ(cardChallenge->TypeId, 21);
  const auto events = bed.events->Recorded();
  ASSERT_GT(events.size(), before);
  EXPECT_NE(events.back().find("SpChallengesWrapper.OnChanged"), std::string::npos)
      << events.back();
}

TEST_F(UserChallengesDataTest, AnAbsentSideOfTheChestsOrTheCardsFollowsTheIncomingPart) {
  // Starts with neither chests nor cards, so the first merge must take both whole from the
  // incoming part.
  bed.data->ChallengesData = Part(R"({"c":[]})");
  Merge(R"({"e":{"r":3},"d":{"c":[{"i":1}]}})");
  ASSERT_TRUE(Held().Chests);
  EXPECT_EQ(Held().Chests->Revision, 3);
  ASSERT_TRUE(Held().OldDaily);
  EXPECT_EQ(Held().OldDaily->Cards.size(), 1U);

  Merge(R"({"c":[]})");
  // Absence is meaningful too: a part without "e" and "d" clears what is held and does not leave
  // the old values standing.
  EXPECT_FALSE(Held().Chests);
  EXPECT_FALSE(Held().OldDaily);
}

TEST_F(UserChallengesDataTest, CardsOfUnevenLengthsMergeOverTheCommonLengthThenFollowTheServer) {
  bed.data->ChallengesData =
      Part(R"({"d":{"c":[{"i":1,"c":[{"i":11},{"i":12}]},{"i":2,"c":[{"i":21}]},{"i":3}]}})");
  const auto first = Held().OldDaily->Cards[0];
  const auto firstChallenge = first->Challenges[0];

  // Shorter: held cards and challenges past the server's length are dropped.
  Merge(R"({"d":{"c":[{"i":1,"c":[{"i":13}]},{"i":2}]}})");
  ASSERT_EQ(Held().OldDaily->Cards.size(), 2U);
  EXPECT_EQ(Held().OldDaily->Cards[0], first);
  ASSERT_EQ(first->Challenges.size(), 1U);
  // Challenges inside a card are paired by position, not by id: the object that held id 11 now
  // holds id 13.
  EXPECT_EQ(first->Challenges[0], firstChallenge);
  EXPECT_EQ(firstChallenge->Id, 13);
  // The second card came without a "c" list, so its challenge 21 is dropped and not kept from
  // before.
  EXPECT_TRUE(Held().OldDaily->Cards[1]->Challenges.empty());

  // Longer: the server's extra cards and challenges are appended.
  Merge(R"({"d":{"c":[{"i":1,"c":[{"i":13},{"i":14}]},{"i":2},{"i":5,"t":1767225600000}]}})");
  ASSERT_EQ(Held().OldDaily->Cards.size(), 3U);
  EXPECT_EQ(Held().OldDaily->Cards[0], first);
  EXPECT_EQ(first->Challenges.size(), 2U);
  EXPECT_EQ(first->Challenges[1]->Id, 14);
  EXPECT_EQ(Held().OldDaily->Cards[2]->Id, 5);
  // Neither this card nor the second one has an "o" key. The one with a "t" value is not closed,
  // and the one without it is.
  EXPECT_FALSE(Held().OldDaily->Cards[2]->IsClosed());
  EXPECT_TRUE(Held().OldDaily->Cards[1]->IsClosed());
  EXPECT_TRUE(first->IsFirstEver());
}

}  // namespace
}  // namespace game
