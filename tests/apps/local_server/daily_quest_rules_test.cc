// The local server's daily quest commands: what each refuses, what it gives and hands out next,
// and that the quests the player keeps are written back as they were read.

#include "apps/local_server/daily_quest_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/account_rules.h"
#include "apps/local_server/static_set.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

// Tier 1 (levels 1-5): 31 online 10 s (Bronze with chest 1, Silver), 32 online 20 s (Bronze), 33
// loot once (Bronze), 35 craft pine logs ×2 (Bronze); the set's rewards chest 1 at Bronze and
// Silver. Tier 2 (levels 6-9) lists 34.
constexpr const char* kDailyQuestRows =
    R"({"m":3,"p":{"g":5},"t":[{"i":1,"n":1,"x":5,"r":[{"r":1,"c":1},{"r":2,"c":1}],"t":[)"
    R"({"i":31,"a":[{"i":1,"r":{"r":1,"c":1},"o":{"s":10}},{"i":2,"o":{"s":10}}]},)"
    R"({"i":32,"a":[{"i":1,"o":{"s":20}}]},{"i":33,"a":[{"i":1,"l":{"t":1}}]},)"
    R"({"i":35,"a":[{"i":1,"f":{"i":[{"i":3,"c":2}]}}]}]},)"
    R"({"i":2,"n":6,"x":9,"t":[{"i":34,"a":[{"i":2,"l":{"t":1}}]}]}]})";

// 1 (31) completed, 2 (32) not, 3 (33) completed.
constexpr const char* kDailyQuests = R"({"t":1,"a":1,"w":{"r":1,"c":1},"q":[)"
                                     R"({"i":1,"t":31,"o":{"s":10}},{"i":2,"t":32,"o":{"s":5}},)"
                                     R"({"i":3,"t":33,"l":{"t":1}}]})";

// Applies the commands to a local copy of the kept player, with its quests and the quest rows
// replaced by the small sets above. Nothing is written back to the world, so Kept() goes on
// showing the player as served and can act as a baseline.
class DailyQuestRulesTest : public test::StandInPlayerFixture {
 protected:
  DailyQuestRulesTest() {
    // Only the quests are swapped; the bank, the account and the hero's level stay those of the
    // kept player.
    state = Kept();
    state.DailyQuests = json::FromJsonStr<DailyQuestsSection>(kDailyQuests);
    rows = *json::FromJsonStr<DailyQuestRows>(kDailyQuestRows);
  }
  // Works on the fixture's own state, so calls in a test build on each other. A command that
  // answers without output gives "none", which sets it apart from an empty text. The time is
  // fixed, and the draws come from a seed, so a run can be repeated.
  std::string Apply(std::string_view method, std::string input = "{}") {
    return ApplyDailyQuestCommand(state, &rows, draws, method, RawJson{std::move(input)}, kStartMs)
        .output.value_or("none");
  }
  // Gives the fault as its code, a space and its text, or "allowed". The command runs on the real
  // state, not on a copy, and the whole state is compared as JSON, so a rule has to throw before
  // it changes anything. After "allowed" the change stays.
  std::string Refusal(std::string_view method, std::string input = "{}") {
    const std::string before = json::ToJsonStr(state);
    try {
      Apply(method, std::move(input));
    } catch (const RuleFault& fault) {
      EXPECT_EQ(json::ToJsonStr(state), before) << "a refusal changes nothing";
      return std::to_string(fault.Code()) + " " + fault.what();
    }
    return "allowed";
  }
  // Writes each quest as id:type in list order, so a test also sees at which place a quest was
  // replaced.
  std::vector<std::string> Held() const {
    std::vector<std::string> held;
    for (const DailyQuestRecord& quest : state.DailyQuests->ActiveQuests) {
      held.push_back(std::to_string(quest.Id) + ":" + std::to_string(quest.TypeId));
    }
    return held;
  }
  // Raises online quests only. 100 s passes the 10 and 20 s the rows ask for, and in the set above
  // the unfinished quest is an online one, so this completes the whole set.
  void CompleteAll() {
    for (DailyQuestRecord& quest : state.DailyQuests->ActiveQuests) {
      if (quest.Online) quest.Online->Seconds = 100;
    }
  }

  PlayerState state;
  DailyQuestRows rows;
  ServerDraws draws = ServerDraws::Seeded(7);
};

TEST_F(DailyQuestRulesTest, ANewPlayerTakesTheBronzeSetOfTheTierOfItsLevel) {
  // With two quests to hand out, the first two types of tier 1 are taken in row order. Level 5 is
  // the last level of that tier.
  rows.DailyCount = 2;
  const std::optional<DailyQuestsSection> first = NewPlayerDailyQuests(rows, 5);
  ASSERT_TRUE(first);
  EXPECT_EQ(json::ToJsonStr(*first),
            R"({"t":1,"a":1,"q":[{"i":1,"t":31,"r":0,"o":{"s":0}},)"
            R"({"i":2,"t":32,"r":0,"o":{"s":0}}],"w":{"r":1,"c":1},"r":0,"e":0})");
  // Level 6 is the first of tier 2. A tier that has no quest to offer gives a section with an
  // empty list, whereas a level outside the tiers gives no section at all.
  const std::optional<DailyQuestsSection> second = NewPlayerDailyQuests(rows, 6);
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->ActiveQuests.empty()) << "its only type has no bronze row";
  EXPECT_FALSE(NewPlayerDailyQuests(rows, 10)) << "no tier holds the level";

  // The served world's new player: the axe, the campfire, 30 s online and the hog; the 10 s
  // online quest is left for a reroll.
  const PlayerState kept = Kept();
  ASSERT_TRUE(kept.DailyQuests);
  EXPECT_EQ(kept.DailyQuests->ActiveTierTypeId, 1);
  EXPECT_EQ(kept.DailyQuests->Rank, 1);
  EXPECT_EQ(kept.DailyQuests->RerollsCount, 0);
  std::vector<int32_t> types;
  for (const DailyQuestRecord& quest : kept.DailyQuests->ActiveQuests) {
    types.push_back(quest.TypeId);
    // Compared with false on purpose: the result is optional, and a quest that cannot be judged
    // would pass a plain EXPECT_FALSE.
    EXPECT_EQ(IsDailyQuestCompleted(*Rows().DailyQuests, quest, 1), false) << quest.TypeId;
  }
  EXPECT_EQ(types, (std::vector<int32_t>{11, 12, 13, 14}));
  ASSERT_TRUE(kept.DailyQuests->TotalCompletionReward);
  EXPECT_EQ(kept.DailyQuests->TotalCompletionReward->Rank, 1);
}

TEST_F(DailyQuestRulesTest, CompletionFollowsTheClientsRule) {
  struct Case {
    const char* quest;
    int32_t rank;
    std::optional<bool> completed;
  };
  // The answer has three values. 9.9 of 10 s is false and exactly 10 is true. A craft quest with
  // an empty item list counts as completed, but one listing item 6, which its row does not ask
  // for, gives no answer, and neither does the unknown type 99. A known type without a row at the
  // rank is false.
  for (const Case& c : std::vector<Case>{
           {R"({"t":31,"o":{"s":9.9}})", 1, false},
           {R"({"t":31,"o":{"s":10}})", 2, true},
           {R"({"t":35,"f":{"i":[{"i":3,"c":2}]}})", 1, true},
           {R"({"t":35,"f":{"i":[]}})", 1, true},
           {R"({"t":35,"f":{"i":[{"i":6,"c":9}]}})", 1, std::nullopt},
           {R"({"t":32,"o":{"s":99}})", 2, false},  // no row at the rank
           {R"({"t":99,"o":{"s":99}})", 1, std::nullopt},
       }) {
    EXPECT_EQ(IsDailyQuestCompleted(rows, *json::FromJsonStr<DailyQuestRecord>(c.quest), c.rank),
              c.completed)
        << c.quest;
  }
}

TEST_F(DailyQuestRulesTest, QuestRewardRefusalsAndBothForms) {
  EXPECT_EQ(Refusal("DailyQuests.GetReward", R"({"i":9})"), "0 Couldn't find quest with id [ 9 ].");
  // Quest 3 is completed, but the Bronze row of its type 33 names no reward.
  EXPECT_EQ(Refusal("DailyQuests.GetReward", R"({"i":3})"),
            "0 Couldn't take reward: quest type doesn't have reward specified.");
  // One second short of the 10 that type 31 asks for; the value is put back to 10 for the calls
  // that must pass.
  state.DailyQuests->ActiveQuests[0].Online->Seconds = 9;
  EXPECT_EQ(Refusal("DailyQuests.GetAndOpenReward", R"({"i":1})"),
            "0 Couldn't take reward: quest is not completed.");
  state.DailyQuests->ActiveQuests[0].Online->Seconds = 10;

  const int32_t lastChest = state.Bank.LastChestId;
  EXPECT_EQ(Apply("DailyQuests.GetReward", R"({"i":1})"),
            R"({"c":{"i":)" + std::to_string(lastChest + 1) + R"(,"t":1}})");
  EXPECT_TRUE(state.DailyQuests->ActiveQuests[0].IsRewardTaken);
  EXPECT_EQ(state.Bank.Chests.back().Id, lastChest + 1);
  // Both methods share one taken flag, so a reward fetched with GetReward cannot be opened
  // afterwards.
  EXPECT_EQ(Refusal("DailyQuests.GetAndOpenReward", R"({"i":1})"),
            "0 Couldn't take reward: already taken.");

  // The flag is cleared by hand so that the same quest can go through the other form.
  state.DailyQuests->ActiveQuests[0].IsRewardTaken = false;
  const std::string opened = Apply("DailyQuests.GetAndOpenReward", R"({"i":1})");
  // Only the start of the answer is compared, as rfind from position 0 matches nothing further on.
  EXPECT_EQ(opened.rfind(R"({"p":{"r":[)", 0), 0u) << opened;
  EXPECT_TRUE(state.DailyQuests->ActiveQuests[0].IsRewardTaken);
  // The one extra chest is from GetReward. The opening form pays out directly and leaves no chest
  // in the bank.
  EXPECT_EQ(state.Bank.Chests.size(), Kept().Bank.Chests.size() + 1) << "no second waiting chest";
}

TEST_F(DailyQuestRulesTest, SetRewardRefusalsInOrder) {
  // Quest 2 stands at 5 of 20 s and holds back the whole set.
  EXPECT_EQ(Refusal("DailyQuests.GetTotalCompletionReward"),
            "0 Couldn't give reward: not all of the quests are completed.");
  CompleteAll();
  state.DailyQuests->IsTotalCompletionRewardTaken = true;
  EXPECT_EQ(Refusal("DailyQuests.GetTotalCompletionReward"),
            "0 Couldn't give reward: already taken.");
  // Tier 2 lists no set rewards, and this section brings none of its own.
  state.DailyQuests =
      json::FromJsonStr<DailyQuestsSection>(R"({"a":2,"q":[{"i":1,"t":34,"l":{"t":1}}]})");
  EXPECT_EQ(Refusal("DailyQuests.GetAndOpenTotalCompletionReward"),
            "0 Couldn't give reward: specified tier doesn't have it.");
  // The tier still has no reward, yet the answer is now about the empty list, so that rule comes
  // first.
  state.DailyQuests->ActiveQuests.clear();
  EXPECT_EQ(Refusal("DailyQuests.GetTotalCompletionReward"),
            "0 Couldn't give reward: there are no quests.");
}

TEST_F(DailyQuestRulesTest, OpenedSetRewardHandsOutTheNextRanksSetOrOnlyMarksAfterGold) {
  CompleteAll();
  // Level 7 belongs to tier 2, but the next set is still taken from tier 1, under which this one
  // was completed. Only the tier id kept for the player moves to 2. The new quest's id follows the
  // highest one held, 3.
  state.Hero.Level = 7;
  const std::string answer = Apply("DailyQuests.GetAndOpenTotalCompletionReward");
  EXPECT_NE(answer.find(R"("q":[{"i":4,"t":31,"r":0,"o":{"s":0}}],"r":{"r":2,"c":1})"),
            std::string::npos)
      << "only 31 has a Silver row: " << answer;
  EXPECT_EQ(Held(), (std::vector<std::string>{"4:31"}));
  EXPECT_EQ(state.DailyQuests->Rank, 2);
  EXPECT_EQ(state.DailyQuests->ActiveTierTypeId, 2);

  state.DailyQuests = json::FromJsonStr<DailyQuestsSection>(kDailyQuests);
  state.DailyQuests->Rank = 3;
  state.DailyQuests->ActiveQuests = {
      *json::FromJsonStr<DailyQuestRecord>(R"({"i":5,"t":33,"l":{"t":1}})")};
  // Index 2 is type 33. Moving its only row to rank 3 gives the quest a row at the set's rank, so
  // it counts as completed there.
  rows.Tiers[0].Quests[2].Ranks[0].Id = 3;
  const std::string last = Apply("DailyQuests.GetAndOpenTotalCompletionReward");
  // After the last rank the answer carries no new quests; the quest and the set are marked as
  // taken and the rank stays at 3.
  EXPECT_EQ(last.find(R"("q")"), std::string::npos) << last;
  EXPECT_TRUE(state.DailyQuests->ActiveQuests[0].IsRewardTaken);
  EXPECT_TRUE(state.DailyQuests->IsTotalCompletionRewardTaken);
  EXPECT_EQ(state.DailyQuests->Rank, 3);
}

TEST_F(DailyQuestRulesTest, RerollIsFreeFirstThenPricedAndStopsAtTheMaximum) {
  // Enough for one priced reroll: the first is free, the second takes 5 of the 6, and the last
  // crystal cannot pay for a third.
  state.Account.Resources.Crystals = 6;
  EXPECT_EQ(Apply("DailyQuests.RerollQuest", R"({"i":2})"), R"({"i":35,"q":4})")
      << "the next type of the tier that is not active";
  // Type 35 is the only one not active. It gets the next id, 4, but keeps the place of quest 2.
  EXPECT_EQ(Held(), (std::vector<std::string>{"1:31", "4:35", "3:33"}));
  EXPECT_EQ(state.Account.Resources.Crystals, 6);
  // With 35 given up, type 32 is the one that is not active, so it comes back as a new quest with
  // id 5.
  EXPECT_EQ(Apply("DailyQuests.RerollQuest", R"({"i":4})"), R"({"i":32,"q":5})");
  EXPECT_EQ(state.Account.Resources.Crystals, 1);
  EXPECT_EQ(Refusal("DailyQuests.RerollQuest", R"({"i":5})").rfind("5 ", 0), 0u);
  EXPECT_EQ(Refusal("DailyQuests.RerollQuest", R"({"i":1})"),
            "0 Couldn't reroll quest: it is completed.");
  state.DailyQuests->RerollsCount = 3;
  // Plenty of crystals, so the balance cannot be what refuses this reroll.
  state.Account.Resources.Crystals = 100;
  EXPECT_EQ(Refusal("DailyQuests.RerollQuest", R"({"i":5})"),
            "601 Couldn't reroll quest: maximum rerolls count [ 3 ] is reached.");
}

TEST_F(DailyQuestRulesTest, TrackingCountsEachEventIntoItsKindOnlyWhileNotCompleted) {
  // Adds a collect, a build and a kill type, so that with the online, loot and craft rows each
  // event has a quest to reach. The collect and craft types both ask for item 3.
  rows.Tiers[0].Quests.push_back(
      *json::FromJsonStr<DailyQuestTypeRow>(R"({"i":36,"a":[{"i":1,"c":{"i":[{"i":3,"c":5}]}}]})"));
  rows.Tiers[0].Quests.push_back(*json::FromJsonStr<DailyQuestTypeRow>(
      R"({"i":37,"a":[{"i":1,"b":{"b":[{"i":50027,"c":1}]}}]})"));
  rows.Tiers[0].Quests.push_back(
      *json::FromJsonStr<DailyQuestTypeRow>(R"({"i":38,"a":[{"i":1,"k":{"b":[{"i":2,"c":2}]}}]})"));
  // Asking for two loots keeps the quest unfinished after the single one counted below.
  rows.Tiers[0].Quests[2].Ranks[0].Loot->Times = 2;
  // All quests start from zero. A kill quest keeps its counts under k, while its type row lists
  // them under b.
  state.DailyQuests = json::FromJsonStr<DailyQuestsSection>(
      R"({"a":1,"q":[{"i":1,"t":36,"c":{"i":[{"i":3,"c":0}]}},{"i":2,"t":32,"o":{"s":0}},)"
      R"({"i":3,"t":37,"b":{"b":[{"i":50027,"c":0}]}},{"i":4,"t":38,"k":{"k":[{"i":2,"c":0}]}},)"
      R"({"i":5,"t":35,"f":{"i":[{"i":3,"c":0}]}},{"i":6,"t":33,"l":{"t":0}}]})");
  struct Case {
    DailyQuestEvent event;
    int32_t typeId;
    double amount;
    const char* quest;  // the quest that counted it, as written after
  };
  // The cases share one state, so progress stays from one to the next. Online and looted events
  // pass type 0 because their quests count no type, and the amount of an online event is in
  // seconds.
  for (const Case& c : std::vector<Case>{
           {DailyQuestEvent::Collected, 3, 1, R"({"i":1,"t":36,"r":0,"c":{"i":[{"i":3,"c":1}]}})"},
           {DailyQuestEvent::Online, 0, 7.5, R"({"i":2,"t":32,"r":0,"o":{"s":7.5}})"},
           {DailyQuestEvent::Built, 50027, 1,
            R"({"i":3,"t":37,"r":0,"b":{"b":[{"i":50027,"c":1}]}})"},
           {DailyQuestEvent::Killed, 2, 1, R"({"i":4,"t":38,"r":0,"k":{"k":[{"i":2,"c":1}]}})"},
           {DailyQuestEvent::Crafted, 3, 2, R"({"i":5,"t":35,"r":0,"f":{"i":[{"i":3,"c":2}]}})"},
           {DailyQuestEvent::Looted, 0, 1, R"({"i":6,"t":33,"r":0,"l":{"t":1}})"},
       }) {
    TrackDailyQuests(state, rows, c.event, c.typeId, c.amount);
    const std::string after = json::ToJsonStr(*state.DailyQuests);
    EXPECT_NE(after.find(c.quest), std::string::npos) << after;
  }
  // Each event reached its own kind only (the collect and craft quests share the item); the craft
  // quest is completed (2 of 2) and counts no more, the collect quest goes on.
  TrackDailyQuests(state, rows, DailyQuestEvent::Crafted, 3, 5);
  TrackDailyQuests(state, rows, DailyQuestEvent::Collected, 3, 5);
  EXPECT_EQ(state.DailyQuests->ActiveQuests[4].Craft->Items->at(0).Count, 2);
  // The 1 counted before plus 5 makes 6, although 5 were asked for: completion is checked before
  // adding, and the sum is not cut to the goal.
  EXPECT_EQ(state.DailyQuests->ActiveQuests[0].Collect->Items->at(0).Count, 6);
  // No type has a row at rank 0. Such a quest is not completed, as shown above, but it does not
  // count either.
  state.DailyQuests->Rank = 0;
  TrackDailyQuests(state, rows, DailyQuestEvent::Collected, 3, 5);
  EXPECT_EQ(state.DailyQuests->ActiveQuests[0].Collect->Items->at(0).Count, 6);
}

TEST_F(DailyQuestRulesTest, KeptQuestsReadBackAsWritten) {
  // The first writing fills in fields the literal leaves out, so the comparison is between two
  // written texts and not with the literal.
  const std::string written = json::ToJsonStr(*state.DailyQuests);
  EXPECT_EQ(json::ToJsonStr(json::FromJsonStr<DailyQuestsSection>(written)), written);
  // Refusal also shows that an unknown method leaves the state unchanged.
  EXPECT_EQ(Refusal("DailyQuests.Unknown"), "0 Unknown method DailyQuests.Unknown");
}

}  // namespace
}  // namespace local_server
