// The daily quest commands: their checks in order, what they send, what the server's answer or a
// rejection does to the quests, the bank and the account, and answers the model cannot follow.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/daily_quests/commands/daily_quest_reward_cmds.h"
#include "game/models/gameplay/modules/daily_quests/commands/reroll_daily_quest_cmd.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_settings.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/daily_quests/user_daily_quest_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "json/json_main.h"
#include "support/cmd_run.h"
#include "support/hero_fixture.h"
#include "support/scene_cmd_fixture.h"

namespace game {
namespace {

// Bank goods 20 (stored) and -1 (soft currency). Tier I (levels 1-5, a set reward) and II (6-9).
// Types: 31 online 10 s (Bronze with a reward chest 7, Silver), 32 online 20 s (Bronze, no reward),
// 33 loot once (Bronze and Gold), 34 (Silver only).
constexpr const char* kDailyCmdStatic =
    R"({"h":{"li":[{"e":100,"p":{"h":100},"u":100,"t":100,"r":50,"d":2}],"p":3},)"
    R"("d":{"i":[{"i":-1,"r":{"r":{"t":50}}},{"i":20,"v":{"i":3}}]},)"
    R"("i":{"i":[{"i":3,"t":{"m":50}}]},)"
    R"("cr":{"r":[],"u":[]},"ru":{"i":[{"i":7}]},)"
    R"("dq":{"m":3,"p":{"g":5},"t":[)"
    R"({"i":1,"n":1,"x":5,"r":[{"r":1,"c":7}],"t":[)"
    R"({"i":31,"a":[{"i":1,"r":{"r":1,"c":7},"o":{"s":10}},{"i":2,"o":{"s":10}}]},)"
    R"({"i":32,"a":[{"i":1,"o":{"s":20}}]},)"
    R"({"i":33,"a":[{"i":1,"l":{"t":1}},{"i":3,"l":{"t":1}}]}]},)"
    R"({"i":2,"n":6,"x":9,"t":[{"i":34,"a":[{"i":2,"l":{"t":1}}]}]}]}})";

// Quest 1 (31) completed, 2 (32) not, 3 (33) completed; no rerolls yet.
constexpr const char* kDailyCmdQuests = R"({"t":1,"a":1,"w":{"r":1,"c":7},"q":[)"
                                        R"({"i":1,"t":31,"o":{"s":10}},)"
                                        R"({"i":2,"t":32,"o":{"s":5}},)"
                                        R"({"i":3,"t":33,"l":{"t":1}}]})";

class DailyQuestCmdsTest : public test::HeroFixture {
 protected:
  DailyQuestCmdsTest() {
    SetStatic(kDailyCmdStatic);
    auto enabled = std::make_shared<DailyQuestsSettings>();
    enabled->Enabled = true;
    settings->Put(enabled);
    data->AccountData = std::make_shared<UserAccountData>();
    // Seven crystals cover one reroll at the price of 5 and leave 2, but do not cover two.
    data->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(7));
    // The bank starts empty with its chest counter at 4, so the first chest added gets id 5.
    data->BankStorageData =
        json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(R"({"ci":4,"b":[]})");
    data->DailyQuestData = json::FromJsonStr<std::shared_ptr<UserDailyQuestData>>(kDailyCmdQuests);
  }
  // Returns the outcome right after the command starts: a failure text when a check refuses it, or
  // "pending" when it waits for the server. The result is kept in the member as well, so a test
  // can read "ok" from it after the reply.
  template <class TCmd>
  std::string Run(const std::shared_ptr<TCmd>& cmd) {
    return test::RunCmd(cmd, outcome, [this] { return Failure(); });
  }
  DailyQuestsWrapper& Quests() { return *user->DailyQuests(); }
  // "id:type" of every quest, in order.
  std::vector<std::string> Held() {
    std::vector<std::string> held;
    for (const auto& quest : Quests().Get()) {
      held.push_back(std::to_string(quest->Id) + ":" + std::to_string(quest->TypeId));
    }
    return held;
  }
  // The type comes first and the id second, the reverse of the "id:type" texts that Held() builds.
  static RerollDailyQuestOut Rerolled(int32_t typeId, int32_t id) {
    RerollDailyQuestOut out;
    out.NewQuestTypeId = typeId;
    out.NewQuestId = id;
    return out;
  }
  double Crystals() const { return data->AccountData->Resources->Crystals; }
  // Quest 2 is the only one unfinished, at 5 of 20 seconds, and 100 more seconds carry it past its
  // goal. Quests 1 and 3 are complete from the start.
  void CompleteAll() { (void)Quests().TrackOnline(100); }

  std::string outcome;
};

// The order shown is: the quest exists, its type has a reward at the current rank, the reward is
// not yet taken, the quest is completed. Each step leaves a later check failing too, so the
// message tells which one came first.
TEST_F(DailyQuestCmdsTest, QuestRewardChecksRunInOrder) {
  test::SceneCmdServer<GetDailyQuestRewardIn, GetDailyQuestRewardOut> refused(*factory);
  // Quest 2 is both unfinished and without a reward, and the reward message wins. Quest 3 is
  // completed, so only the missing reward can refuse it.
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {9, "0 Couldn't find quest with id [ 9 ]."},
      {2, "0 Couldn't take reward: quest type doesn't have reward specified."},
      {3, "0 Couldn't take reward: quest type doesn't have reward specified."},
  };
  for (const auto& [id, failure] : cases) {
    EXPECT_EQ(Run(std::make_shared<GetDailyQuestRewardCmd>(id)), failure) << id;
  }
  (*data->DailyQuestData->ActiveQuests)[0]->BeOnlineInfo->Seconds = 9;
  EXPECT_EQ(Run(std::make_shared<GetDailyQuestRewardCmd>(1)),
            "0 Couldn't take reward: quest is not completed.");
  (*data->DailyQuestData->ActiveQuests)[0]->IsRewardTaken = true;
  {
    // The quest still stands at 9 of 10 seconds, yet the message is "already taken", so that check
    // comes before completion. Using the opening command here shows that it refuses in the same
    // way.
    test::SceneCmdServer<GetDailyQuestRewardIn, GetAndOpenDailyQuestRewardOut> open(*factory);
    EXPECT_EQ(Run(std::make_shared<GetAndOpenDailyQuestRewardCmd>(1)),
              "0 Couldn't take reward: already taken.");
    EXPECT_FALSE(open.Sent());
  }
  test::SceneCmdServer<GetDailyQuestRewardIn, GetDailyQuestRewardOut> refusedAfter(*factory);
  // Type 31 has rows for Bronze and Silver only. The quest is still marked taken and unfinished at
  // this point, so the reward lookup is shown to run before both of those checks.
  data->DailyQuestData->Rank = DailyQuestRankTypeId::Gold;
  EXPECT_EQ(Run(std::make_shared<GetDailyQuestRewardCmd>(1)),
            "0 Couldn't take reward: quest type doesn't have reward specified.")
      << "a type without a row at the rank has no reward";
  EXPECT_FALSE(refused.Sent());
  EXPECT_FALSE(refusedAfter.Sent());
}

// The two commands send the same request but differ in the answer: one brings a closed chest that
// is stored in the bank, the other brings the contents, which are added to the bank as goods.
TEST_F(DailyQuestCmdsTest, QuestRewardPutsTheChestIntoTheBankOrGivesTheOpenedPrize) {
  {
    test::SceneCmdServer<GetDailyQuestRewardIn, GetDailyQuestRewardOut> server(*factory);
    EXPECT_EQ(Run(std::make_shared<GetDailyQuestRewardCmd>(1)), "pending");
    EXPECT_EQ(server.Method(), "DailyQuests.GetReward");
    EXPECT_EQ(server.SentJson(), R"({"i":1})");
    EXPECT_FALSE(Quests().GetQuest(1)->IsRewardTaken) << "nothing before the answer";
    GetDailyQuestRewardOut out;
    out.Chest = json::FromJsonStr<std::shared_ptr<RewardChest>>(R"({"t":7})");
    server.Reply(out);
    EXPECT_EQ(outcome, "ok");
    EXPECT_TRUE(Quests().GetQuest(1)->IsRewardTaken);
    // The id 5 is the bank's counter of 4 plus one. The answer names only the chest type, so the
    // model assigns the id itself.
    EXPECT_EQ(json::ToJsonStr(data->BankStorageData->Chests), R"([{"i":5,"t":7}])");
  }
  // The first command took this quest's reward, so the mark is cleared to let the second command
  // pass its checks.
  Quests().GetQuest(1)->IsRewardTaken = false;
  test::SceneCmdServer<GetDailyQuestRewardIn, GetAndOpenDailyQuestRewardOut> server(*factory);
  Run(std::make_shared<GetAndOpenDailyQuestRewardCmd>(1));
  EXPECT_EQ(server.Method(), "DailyQuests.GetAndOpenReward");
  GetAndOpenDailyQuestRewardOut out;
  out.Chest = json::FromJsonStr<std::shared_ptr<OpenedRewardChest>>(
      R"({"r":[{"i":20,"c":2},{"i":20,"c":1}]})");
  server.Reply(out);
  EXPECT_EQ(outcome, "ok");
  EXPECT_TRUE(Quests().GetQuest(1)->IsRewardTaken);
  // The prize lists item 20 twice, and the entries add up: 2 + 1 = 3.
  EXPECT_EQ(user->BankStorage()->CountOf(static_cast<BankItemTypeId>(20)), 3);
}

TEST_F(DailyQuestCmdsTest, TotalRewardChecksRunInOrder) {
  test::SceneCmdServer<void, GetDailyTotalCompletionRewardOut> refused(*factory);
  // Quest 2 has 5 of its 20 seconds, which is enough to hold back the reward for the whole set.
  EXPECT_EQ(Run(std::make_shared<GetDailyTotalCompletionRewardCmd>()),
            "0 Couldn't give reward: not all of the quests are completed.");
  // Completion is needed here so that the taken mark set next is the only reason left to refuse.
  CompleteAll();
  data->DailyQuestData->IsTotalCompletionRewardTaken = true;
  {
    test::SceneCmdServer<void, GetAndOpenDailyTotalCompletionRewardOut> open(*factory);
    EXPECT_EQ(Run(std::make_shared<GetAndOpenDailyTotalCompletionRewardCmd>()),
              "0 Couldn't give reward: already taken.");
    EXPECT_FALSE(open.Sent());
  }
  test::SceneCmdServer<void, GetDailyTotalCompletionRewardOut> refusedAfter(*factory);
  data->DailyQuestData->IsTotalCompletionRewardTaken = false;
  // An empty set has its own refusal. Without it, "every quest is completed" would hold for a set
  // with no quests in it.
  data->DailyQuestData->ActiveQuests->clear();
  EXPECT_EQ(Run(std::make_shared<GetDailyTotalCompletionRewardCmd>()),
            "0 Couldn't give reward: there are no quests.");
  EXPECT_FALSE(refused.Sent());
  EXPECT_FALSE(refusedAfter.Sent());
}

// Tier II has no reward in the static data, and the quest data here holds none either. Its single
// quest of type 34 is complete at 1 of 1, so the completion check passes and the missing reward is
// what refuses the command.
TEST_F(DailyQuestCmdsTest, TotalRewardOfATierWithoutOneIsRefused) {
  data->DailyQuestData = json::FromJsonStr<std::shared_ptr<UserDailyQuestData>>(
      R"({"a":2,"q":[{"i":1,"t":34,"l":{"t":1}}]})");
  test::SceneCmdServer<void, GetDailyTotalCompletionRewardOut> refused(*factory);
  EXPECT_EQ(Run(std::make_shared<GetDailyTotalCompletionRewardCmd>()),
            "0 Couldn't give reward: specified tier doesn't have it.");
  EXPECT_FALSE(refused.Sent());
}

// An answer without new quests keeps the current set and the Bronze rank, and only marks things as
// taken. Quests 2 and 3 are marked too, although their types have no reward of their own.
TEST_F(DailyQuestCmdsTest, OpenedTotalRewardWithoutNewQuestsMarksEveryRewardTaken) {
  CompleteAll();
  test::SceneCmdServer<void, GetAndOpenDailyTotalCompletionRewardOut> server(*factory);
  EXPECT_EQ(Run(std::make_shared<GetAndOpenDailyTotalCompletionRewardCmd>()), "pending");
  EXPECT_EQ(server.Method(), "DailyQuests.GetAndOpenTotalCompletionReward");
  GetAndOpenDailyTotalCompletionRewardOut out;
  out.Chest = json::FromJsonStr<std::shared_ptr<OpenedRewardChest>>(R"({"r":[{"i":20,"c":1}]})");
  out.AdditionalChests = json::FromJsonStr<std::vector<std::shared_ptr<OpenedRewardChest>>>(
      R"([{"r":[{"i":20,"c":4}]}])");
  server.Reply(out);
  EXPECT_EQ(outcome, "ok");
  // The main chest gives 1 of item 20 and the additional chest gives 4, so both have to be applied
  // to reach 5.
  EXPECT_EQ(user->BankStorage()->CountOf(static_cast<BankItemTypeId>(20)), 5);
  for (const auto& quest : Quests().Get()) EXPECT_TRUE(quest->IsRewardTaken) << quest->Id;
  EXPECT_TRUE(Quests().IsTotalCompletionRewardTaken());
  EXPECT_EQ(Quests().Rank(), DailyQuestRankTypeId::Bronze);
}

TEST_F(DailyQuestCmdsTest, OpenedTotalRewardWithNewQuestsReplacesTheSetAndMovesTheRank) {
  struct Case {
    DailyQuestRankTypeId from, to;
    int32_t level;
    DailyQuestTierTypeId tier;
  };
  for (const Case& c : {Case{DailyQuestRankTypeId::Bronze, DailyQuestRankTypeId::Silver, 7,
                             DailyQuestTierTypeId::II},
                        Case{DailyQuestRankTypeId::Gold, DailyQuestRankTypeId::None, 12,
                             DailyQuestTierTypeId::I}}) {
    SCOPED_TRACE(ToString(c.from));
    // The answer replaces the whole set, so each pass has to load its starting quests afresh.
    data->DailyQuestData = json::FromJsonStr<std::shared_ptr<UserDailyQuestData>>(kDailyCmdQuests);
    data->DailyQuestData->Rank = c.from;
    // The set is cut to one quest, which is turned into a completed quest of type 33. That type
    // has rows for both Bronze and Gold, so the same quest counts as complete in both passes; type
    // 31 has no Gold row.
    data->DailyQuestData->ActiveQuests->resize(1);
    (*data->DailyQuestData->ActiveQuests)[0]->TypeId = 33;
    (*data->DailyQuestData->ActiveQuests)[0]->BeOnlineInfo = nullptr;
    (*data->DailyQuestData->ActiveQuests)[0]->LootInfo = std::make_shared<LootQuestInfo>();
    (*data->DailyQuestData->ActiveQuests)[0]->LootInfo->Times = 1;
    data->HeroData->Level = c.level;
    test::SceneCmdServer<void, GetAndOpenDailyTotalCompletionRewardOut> server(*factory);
    ASSERT_EQ(Run(std::make_shared<GetAndOpenDailyTotalCompletionRewardCmd>()), "pending");
    GetAndOpenDailyTotalCompletionRewardOut out;
    // Both new quests arrive with empty progress, and their ids and order are taken over as sent.
    out.NewQuests = json::FromJsonStr<std::vector<std::shared_ptr<DailyQuest>>>(
        R"([{"i":8,"t":31,"o":{}},{"i":9,"t":32,"o":{}}])");
    out.NewReward = json::FromJsonStr<std::shared_ptr<DailyQuestReward>>(R"({"r":2,"c":7})");
    server.Reply(out);
    EXPECT_EQ(outcome, "ok");
    EXPECT_EQ(Held(), (std::vector<std::string>{"8:31", "9:32"}));
    EXPECT_EQ(Quests().Rank(), c.to);
    // Above every tier the held tier stays, with a warning, and the rest applies.
    EXPECT_EQ(Quests().Tier(), c.tier);
    // The held reward had "r":1, so the 2 shows that it was replaced by the one in the answer.
    EXPECT_EQ(json::ToJsonStr(*Quests().TotalCompletionReward()), R"({"r":2,"c":7})");
    // Even the pass with no tier for its level counts as understood, so the model does not ask for
    // the whole state.
    EXPECT_FALSE(autoRefresh->ForceRefreshRequired());
  }
}

TEST_F(DailyQuestCmdsTest, FirstRerollIsFreeLaterOnesArePricedAndTheLimitIsAnEquality) {
  // With no crystals at all, the first reroll can only go through if it costs nothing.
  data->AccountData->Resources->Crystals = 0;
  {
    test::SceneCmdServer<RerollDailyQuestIn, RerollDailyQuestOut> server(*factory);
    EXPECT_EQ(Run(std::make_shared<RerollDailyQuestCmd>(2)), "pending");
    EXPECT_EQ(server.Method(), "DailyQuests.RerollQuest");
    EXPECT_EQ(server.SentJson(), R"({"i":2})");
    // The count goes up when the command is sent, before the reply. The quest itself changes only
    // with the answer, which is the only source of the new type and id.
    EXPECT_EQ(Quests().RerollsCount(), 1);
    server.Reply(Rerolled(31, 12));
    EXPECT_EQ(outcome, "ok");
    // Quest 12 takes the second place, where quest 2 was. Its type 31 is also held by quest 1, so
    // two quests of one type may stand side by side.
    EXPECT_EQ(Held(), (std::vector<std::string>{"1:31", "12:31", "3:33"})) << "its place kept";
    // The new quest starts from zero seconds; the 5 seconds gathered on quest 2 do not carry over.
    EXPECT_EQ(json::ToJsonStr(*Quests().GetQuest(12)), R"({"i":12,"t":31,"r":0,"o":{"s":0}})");
  }
  {
    test::SceneCmdServer<RerollDailyQuestIn, RerollDailyQuestOut> refused(*factory);
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // failure begins with "5 " and leaves the rest of the text open.
    EXPECT_EQ(Run(std::make_shared<RerollDailyQuestCmd>(12)).rfind("5 ", 0), 0u)
        << "the second reroll needs the price";
  }
  data->AccountData->Resources->Crystals = 7;
  {
    test::SceneCmdServer<RerollDailyQuestIn, RerollDailyQuestOut> server(*factory);
    EXPECT_EQ(Run(std::make_shared<RerollDailyQuestCmd>(12)), "pending");
    // The price is taken at once, before the answer: 7 - 5 = 2.
    EXPECT_EQ(Crystals(), 2);
    EXPECT_EQ(Quests().RerollsCount(), 2);
    server.Reject();
    EXPECT_EQ(Failure(), "40 Rejected");
    EXPECT_EQ(Crystals(), 7) << "the rejection gives back the price";
    // The count falls back to 1 and not to 0, because only the rejected reroll is undone. The free
    // one stays used.
    EXPECT_EQ(Quests().RerollsCount(), 1);
  }
  test::SceneCmdServer<RerollDailyQuestIn, RerollDailyQuestOut> refused(*factory);
  // Quest 1 has all of its 10 seconds, and a completed quest cannot be exchanged.
  EXPECT_EQ(Run(std::make_shared<RerollDailyQuestCmd>(1)),
            "0 Couldn't reroll quest: it is completed.");
  data->DailyQuestData->RerollsCount = 3;
  // The count now equals the limit of 3 from the static data. With 100 crystals the price is no
  // obstacle, so the refusal can only come from the limit.
  data->AccountData->Resources->Crystals = 100;
  EXPECT_EQ(Run(std::make_shared<RerollDailyQuestCmd>(12)),
            "601 Couldn't reroll quest: maximum rerolls count [ 3 ] is reached.");
  EXPECT_FALSE(refused.Sent());
  data->DailyQuestData->RerollsCount = 4;
  test::SceneCmdServer<RerollDailyQuestIn, RerollDailyQuestOut> above(*factory);
  EXPECT_EQ(Run(std::make_shared<RerollDailyQuestCmd>(12)), "pending")
      << "the limit is tested for equality";
  // This reroll passed its checks and is still waiting, so it gets an answer before the test ends.
  above.Reject();
}

TEST_F(DailyQuestCmdsTest, RerollAnswerTheModelCannotFollowChangesNothingAndAsksForTheWholeState) {
  for (const RerollDailyQuestOut& answer : {Rerolled(99, 12), Rerolled(34, 12)}) {
    SCOPED_TRACE(answer.NewQuestTypeId);
    // The first pass leaves the flag raised, so without this reset the second pass would succeed
    // on the old value.
    autoRefresh->SetForceRefreshRequired(false);
    test::SceneCmdServer<RerollDailyQuestIn, RerollDailyQuestOut> server(*factory);
    Run(std::make_shared<RerollDailyQuestCmd>(2));
    server.Reply(answer);
    // Quest 2 keeps its place, id and type: an answer that does not fit is dropped whole, and the
    // model asks for a full refresh instead of holding a quest it cannot describe.
    EXPECT_EQ(Held(), (std::vector<std::string>{"1:31", "2:32", "3:33"}));
    EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
  }
}

}  // namespace
}  // namespace game
