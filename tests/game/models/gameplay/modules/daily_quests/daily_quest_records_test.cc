// The daily quest records and static tables: creating a quest from its type, the completion test
// of each kind, the progress steps and their undo, the lookups with their messages, the index, the
// merge and the hash.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest_types.h"
#include "game/models/gameplay/modules/daily_quests/static_daily_quest_data.h"
#include "game/models/gameplay/modules/daily_quests/user_daily_quest_data.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"

namespace game {
namespace {

using Rank = DailyQuestRankTypeId;

// Tier I (levels 5-10): 11 collect pine logs ×10 and stones ×5 at Bronze (no Silver row), 12
// online 600 s at Bronze and Silver, 13 loot twice. Day0 holds 90, which the index leaves out.
constexpr const char* kDailyStatic =
    R"({"m":3,"p":{"g":5},"t":[)"
    R"({"i":1,"n":5,"x":10,"r":[{"r":1,"c":7}],"t":[)"
    R"({"i":11,"t":1,"a":[{"i":1,"r":{"r":1,"c":3},"c":{"i":[{"i":3,"c":10},{"i":6,"c":5}]}}]},)"
    R"({"i":12,"t":2,"a":[{"i":1,"o":{"s":600}},{"i":2,"o":{"s":600}}]},)"
    R"({"i":13,"t":6,"a":[{"i":1,"l":{"t":2}}]}]},)"
    R"({"i":1000000,"n":1,"x":4,"t":[{"i":90,"t":2,"a":[{"i":1,"o":{"s":60}}]}]}]})";

// Each caller gets its own parsed copy, already indexed, so a change in one test can't reach
// another. The id lookups below rely on Cache having run. A parse or index failure here escapes as
// an exception and fails the calling test.
StaticDailyQuestData Cached(const std::string& json = kDailyStatic) {
  auto data = *json::FromJsonStr<StaticDailyQuestData>(json);
  data.Cache();
  return data;
}

// Catches anything derived from std::exception, while other thrown types pass through and fail the
// test. When the action doesn't throw, the fixed text "no failure" comes back, so a comparison
// with an expected message fails readably instead of passing on an empty string.
template <class F>
std::string MessageOf(F&& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no failure";
}

TEST(DailyQuestRecordsTest, RanksMoveOnInARingThroughNone) {
  using DailyQuestRankTypeIdExtensions::NextOrNone;
  EXPECT_EQ(NextOrNone(Rank::None), Rank::Bronze);
  EXPECT_EQ(NextOrNone(Rank::Bronze), Rank::Silver);
  EXPECT_EQ(NextOrNone(Rank::Silver), Rank::Gold);
  // The step after Gold is None rather than Bronze, so a caller moving on rank by rank passes
  // through a state with no rank before starting again.
  EXPECT_EQ(NextOrNone(Rank::Gold), Rank::None);
  EXPECT_EQ(DailyQuestRankTypeIdExtensions::MaxRank, Rank::Gold);
}

TEST(DailyQuestRecordsTest, TiersHoldBothEndsOfTheirLevels) {
  const StaticDailyQuestData data = Cached();
  const DailyQuestTierType& tier = data.GetTier(DailyQuestTierTypeId::I);
  for (const auto& [level, fits] :
       std::vector<std::pair<int32_t, bool>>{{4, false}, {5, true}, {10, true}, {11, false}}) {
    EXPECT_EQ(tier.IsAppropriateFor(level), fits) << level;
  }
}

TEST(DailyQuestRecordsTest, NewQuestTakesTheRowsFirstRequirementInOrderAndNeedsItsRank) {
  const StaticDailyQuestData data = Cached();
  const auto collect = data.GetQuestType(11)->AsNewQuest(Rank::Bronze);
  // Entries follow the order of the Bronze row, 3 before 6, and start at 0 rather than at the
  // required 10 and 5. The quest's own id is left at 0 too, so whoever adds it to a player's list
  // has to assign one.
  EXPECT_EQ(json::ToJsonStr(*collect),
            R"({"i":0,"t":11,"r":0,"c":{"i":[{"i":3,"c":0},{"i":6,"c":0}]}})");
  EXPECT_EQ(json::ToJsonStr(*data.GetQuestType(12)->AsNewQuest(Rank::Silver)),
            R"({"i":0,"t":12,"r":0,"o":{"s":0}})");
  // Type 11 has a Bronze row only, so there is no requirement to build Silver progress from, and
  // creation throws instead of returning an empty quest.
  EXPECT_EQ(MessageOf([&] { (void)data.GetQuestType(11)->AsNewQuest(Rank::Silver); }),
            "Couldn't find Silver rank in [ 11 ] quest.");
}

TEST(DailyQuestRecordsTest, CompletionOfEachKindAgainstItsRequirement) {
  const StaticDailyQuestData data = Cached();
  struct Case {
    const char* quest;
    Rank rank;
    bool completed;
  };
  // Each entry is held against its own requirement and surplus doesn't carry over: 12 of 10 logs
  // with 4 of 5 stones is still open, and the fifth stone completes it. Without a row at the rank
  // the answer is false even for an empty list, which at Bronze counts as completed.
  const std::vector<Case> cases = {
      {R"({"t":11,"c":{"i":[{"i":3,"c":12},{"i":6,"c":4}]}})", Rank::Bronze, false},
      {R"({"t":11,"c":{"i":[{"i":3,"c":12},{"i":6,"c":5}]}})", Rank::Bronze, true},
      {R"({"t":11,"c":{"i":[]}})", Rank::Bronze, true},  // an empty list asks for nothing
      {R"({"t":12,"o":{"s":599.9}})", Rank::Bronze, false},
      {R"({"t":12,"o":{"s":600.0}})", Rank::Silver, true},
      {R"({"t":13,"l":{"t":2}})", Rank::Bronze, true},
      {R"({"t":13})", Rank::Bronze, false},               // no progress record
      {R"({"t":11,"c":{"i":[]}})", Rank::Silver, false},  // no row at the rank
      {R"({"t":12,"o":{"s":600}})", Rank::None, false},
  };
  for (const Case& c : cases) {
    const auto quest = *json::FromJsonStr<DailyQuest>(c.quest);
    EXPECT_EQ(quest.IsCompleted(data, c.rank), c.completed) << c.quest << " " << ToString(c.rank);
  }
}

TEST(DailyQuestRecordsTest, CompletionThatCannotBeJudgedThrowsTheLookupsMessages) {
  const StaticDailyQuestData data = Cached();
  // Type 11 asks for items 3 and 6 at Bronze, so an entry for 23 has nothing to be measured
  // against. IsCompleted throws the lookup's message, while TryIsCompleted turns the same failure
  // into nullopt, which keeps "can't be judged" apart from "not completed".
  const auto unknownEntry = *json::FromJsonStr<DailyQuest>(R"({"t":11,"c":{"i":[{"i":23}]}})");
  EXPECT_EQ(MessageOf([&] { (void)unknownEntry.IsCompleted(data, Rank::Bronze); }),
            "Couldn't find CollectRequirementInfo for EmptyWaterskin.");
  EXPECT_EQ(unknownEntry.TryIsCompleted(data, Rank::Bronze), std::nullopt);
  // Type 90 is in the table, but under Day0, which the index skips, so for the completion test it
  // is as unknown as an id that was never listed.
  const auto unknownType = *json::FromJsonStr<DailyQuest>(R"({"t":90,"o":{}})");
  EXPECT_EQ(MessageOf([&] { (void)unknownType.IsCompleted(data, Rank::Bronze); }),
            "Couldn't find DailyQuestType with id [ 90] .");
  // An online quest that carries the record of another kind can't be judged. That differs from a
  // quest with no progress record at all, which simply counts as not completed.
  const auto otherKind = *json::FromJsonStr<DailyQuest>(R"({"i":4,"t":12,"l":{}})");
  EXPECT_EQ(otherKind.TryIsCompleted(data, Rank::Bronze), std::nullopt);
}

TEST(DailyQuestRecordsTest, StepsAddToTheFirstEntryOfTheTypeAndUndoRestoresTheExactCount) {
  test::FakeGameplayModel model;
  auto quest = json::FromJsonStr<std::shared_ptr<DailyQuest>>(
      R"({"t":11,"c":{"i":[{"i":3,"c":4},{"i":3,"c":0}]}})");
  auto& entries = quest->CollectResourcesInfo->CollectedResources;
  // Both entries are for item 3, and only the first takes the step: 4 + 8 = 12, not capped at the
  // 10 that the quest asks for.
  const auto undo =
      quest->CollectResourcesInfo->TrackCollectedResources(InventoryItemTypeId::PineLog, 8);
  EXPECT_EQ(entries[0]->Count, 12) << "past the requirement";
  EXPECT_EQ(entries[1]->Count, 0);
  // No entry matches Stone, so nothing changes and the shared empty undo comes back. Callers can
  // compare against it to learn that the step had no effect.
  EXPECT_EQ(quest->CollectResourcesInfo->TrackCollectedResources(InventoryItemTypeId::Stone, 1),
            UndoState::EmptyGameplay());
  undo->Undo(model);
  EXPECT_EQ(entries[0]->Count, 4);

  // One below the limit plus 5 would overflow a signed int, so the count stops at the maximum.
  // Undo has to restore the remembered count: subtracting 5 from the maximum would end 4 below the
  // starting value.
  entries[0]->Count = std::numeric_limits<int32_t>::max() - 1;
  const auto saturated =
      quest->CollectResourcesInfo->TrackCollectedResources(InventoryItemTypeId::PineLog, 5);
  EXPECT_EQ(entries[0]->Count, std::numeric_limits<int32_t>::max());
  saturated->Undo(model);
  EXPECT_EQ(entries[0]->Count, std::numeric_limits<int32_t>::max() - 1);

  BeOnlineQuestInfo online;
  auto onlineRecord = std::make_shared<BeOnlineQuestInfo>(online);
  (void)onlineRecord->TrackOnline(std::numeric_limits<double>::quiet_NaN());
  // If NaN were added, Seconds would stay NaN through every later addition, and no comparison with
  // the requirement could become true again.
  EXPECT_EQ(onlineRecord->Seconds, 0.0) << "a NaN amount adds nothing";
}

TEST(DailyQuestRecordsTest, IndexLeavesDay0OutAndLookupsNameWhatTheyMiss) {
  const StaticDailyQuestData data = Cached();
  EXPECT_EQ(data.GetQuestType(12)->Id, 12);
  EXPECT_EQ(data.FindQuestType(90), nullptr);
  // Leaving Day0 out affects the lookup by type id only; its tier and quests can still be reached
  // through GetTier.
  EXPECT_EQ(data.GetTier(DailyQuestTierTypeId::Day0).Quests.at(0)->Id, 90);
  EXPECT_EQ(MessageOf([&] { (void)data.GetTier(DailyQuestTierTypeId::II); }),
            "Didn't found DailyQuestType with category [ II ].");
  // Addresses are compared, so GetTierWith has to return a reference to the stored tier and not to
  // a copy. The lookup goes by identity as well: the copied type below has the same id 13 and
  // still finds no tier.
  EXPECT_EQ(&data.GetTierWith(*data.GetQuestType(13)), &data.GetTier(DailyQuestTierTypeId::I));
  DailyQuestType copy = *data.GetQuestType(13);
  EXPECT_EQ(MessageOf([&] { (void)data.GetTierWith(copy); }), "Couldn't find tier for 13 quest.")
      << "the tier holds that very record, not an equal one";
}

TEST(DailyQuestRecordsTest, RepeatedTypeIdFailsTheCacheNamingIt) {
  // The two entries with id 5 sit in different tiers, so ids must be unique across the whole
  // table, not just within one tier. Cache is called by hand because the helper would throw before
  // the message could be captured.
  auto data = *json::FromJsonStr<StaticDailyQuestData>(
      R"({"t":[{"i":1,"t":[{"i":5}]},{"i":2,"t":[{"i":5}]}]})");
  EXPECT_EQ(MessageOf([&] { data.Cache(); }),
            "Daily quest type '5' is listed twice in the daily quests data.");
  // A failed Cache leaves no entry behind for the repeated id, so a caller that catches the error
  // doesn't go on with whichever of the two came first.
  EXPECT_EQ(data.FindQuestType(5), nullptr);
}

TEST(DailyQuestRecordsTest, MergeKeepsHeldQuestsByIdAndSharesTheServersProgress) {
  test::FakeGameplayModel model;
  auto held = *json::FromJsonStr<UserDailyQuestData>(
      R"({"a":1,"q":[{"i":1,"t":12,"o":{"s":5}},{"i":2,"t":13,"l":{"t":0}}]})");
  // Both pointers are taken before the merge, because the checks are about identity: the held
  // quest object has to survive, and it has to point at the incoming progress record itself rather
  // than at a copy with equal values.
  const auto first = (*held.ActiveQuests)[0];
  auto incoming = *json::FromJsonStr<UserDailyQuestData>(
      R"({"t":1,"a":2,"q":[{"i":1,"t":12,"r":1,"o":{"s":9}},{"i":3,"t":11}],)"
      R"("w":{"r":2},"r":1,"e":2})");
  const auto serverProgress = (*incoming.ActiveQuests)[0]->BeOnlineInfo;
  held.Update(model.User(), incoming);
  ASSERT_EQ(held.ActiveQuests->size(), 2u);
  EXPECT_EQ((*held.ActiveQuests)[0], first) << "the held quest stays";
  EXPECT_EQ(first->BeOnlineInfo, serverProgress);
  EXPECT_TRUE(first->IsRewardTaken);
  EXPECT_EQ((*held.ActiveQuests)[1]->Id, 3);
  // Quest 1 is in both lists and is updated in place, quest 2 is absent from the incoming list and
  // goes, and quest 3 is new and joins. The values outside the list are taken from the incoming
  // data.
  EXPECT_EQ(json::ToJsonStr(held),
            R"({"t":1,"a":2,"q":[{"i":1,"t":12,"r":1,"o":{"s":9}},{"i":3,"t":11,"r":0}],)"
            R"("w":{"r":2},"r":1,"e":2})");
}

TEST(DailyQuestRecordsTest, HashFollowsEveryFieldAndEqualStatesHashAlike) {
  const char* json = R"({"t":1,"a":1,"q":[{"i":1,"t":12,"o":{"s":5}}],"w":{"r":1,"c":3},"e":1})";
  // Two separate parses give distinct objects, so equal hashes show that the hash depends on the
  // values and not on addresses.
  const auto a = *json::FromJsonStr<UserDailyQuestData>(json);
  const auto b = *json::FromJsonStr<UserDailyQuestData>(json);
  EXPECT_EQ(a.CalcHash(), b.CalcHash());
  // Each variant differs from the base in a single value, in turn the nested progress 5 to 6, "c"
  // 3 to 4, "e" 1 to 2 and "t" 1 to 2, so an unequal hash can be put down to that one value.
  for (const char* other :
       {R"({"t":1,"a":1,"q":[{"i":1,"t":12,"o":{"s":6}}],"w":{"r":1,"c":3},"e":1})",
        R"({"t":1,"a":1,"q":[{"i":1,"t":12,"o":{"s":5}}],"w":{"r":1,"c":4},"e":1})",
        R"({"t":1,"a":1,"q":[{"i":1,"t":12,"o":{"s":5}}],"w":{"r":1,"c":3},"e":2})",
        R"({"t":2,"a":1,"q":[{"i":1,"t":12,"o":{"s":5}}],"w":{"r":1,"c":3},"e":1})"}) {
    EXPECT_NE(json::FromJsonStr<UserDailyQuestData>(other)->CalcHash(), a.CalcHash()) << other;
  }
}

}  // namespace
}  // namespace game
