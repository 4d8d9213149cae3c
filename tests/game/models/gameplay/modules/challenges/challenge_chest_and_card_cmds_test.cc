// The points chest and daily card commands: their checks, what they send, what the server's
// answer changes (the row rolled on, the next chest, the prize in the bank, the pushes), a
// rejection, and an answer the model cannot follow.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/challenges/commands/open_chest_cmd.h"
#include "game/models/gameplay/modules/challenges/commands/open_daily_card_cmd.h"
#include "game/models/gameplay/modules/challenges/daily_challenge_card.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "game/models/gameplay/notifications/base_local_notification.h"
#include "json/json_main.h"
#include "support/cmd_run.h"
#include "support/hero_fixture.h"
#include "support/recording_local_notification_service.h"
#include "support/scene_cmd_fixture.h"
#include "support/scoped_service.h"

namespace game {
namespace {

// Chests: initial 1 (30 points), regular 1000 (50 points); cards open for 5 points and 2
// crystals. Goods: planks (20) in the bank.
constexpr const char* kChestCardStatic =
    R"({"ch":{"ip":{"e":[{"i":1,"p":30,"r":1}]},"rp":{"e":[{"i":1000,"p":50,"r":1}]},)"
    R"("cp":{"p":5,"g":2}},"d":{"i":[{"i":20,"v":{"i":3}}]},"i":{"i":[{"i":3,"t":{"m":50}}]}})";

// Cards 1 (opened), 2 (its time passed) and 3 (closed), each of one online challenge.
constexpr const char* kChestCardPart =
    R"({"n":20,"p":35,"e":{"r":0,"i":1},"d":{"c":[)"
    R"({"i":1,"o":1,"c":[{"i":4,"t":7,"d":{"g":{"o":{"r":10,"c":0}}}}]},)"
    R"({"i":2,"t":1000,"c":[{"i":5,"t":7,"d":{"g":{"o":{"r":10,"c":0}}}}]},)"
    R"({"i":3,"c":[{"i":6,"t":7,"d":{"g":{"o":{"r":10,"c":0}}}}]}]}})";

// Gives the player 35 points, 10 crystals, an empty bank and the three cards above. A test starts
// a command through Run and then plays the server with SceneCmdServer, whose Reply or Reject
// finishes the command. State read between the two shows what changes before the answer, and state
// read afterwards shows what the answer itself does.
class ChallengeChestAndCardCmdsTest : public test::HeroFixture {
 protected:
  ChallengeChestAndCardCmdsTest() {
    SetStatic(kChestCardStatic);
    data->AccountData = std::make_shared<UserAccountData>();
    data->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(10));
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(R"({"b":[]})");
    data->ChallengesData = json::FromJsonStr<std::shared_ptr<UserChallengesData>>(kChestCardPart);
  }
  // Returns "pending" for a command that was sent, or the error's code and text for one refused
  // before sending. The server's later answer is left in outcome as "ok" or "error".
  template <class TCmd>
  std::string Run(const std::shared_ptr<TCmd>& cmd) {
    return test::RunCmd(cmd, outcome, [this] { return Failure(); });
  }
  UserChallengesData& Part() { return *data->ChallengesData; }
  // "id:state" of every card in row order: o opened, t waiting, c closed.
  std::vector<std::string> Row() {
    std::vector<std::string> row;
    for (const auto& card : Part().OldDaily->Cards) {
      // Opened wins over a time, and a time counts as waiting even when it has passed. Card 2
      // therefore starts as t although its time lies far in the past and it can be opened.
      row.push_back(std::to_string(card->Id) + ":" +
                    (card->IsOpened            ? "o"
                     : card->WillBeAvailableAt ? "t"
                                               : "c"));
    }
    return row;
  }
  // The challenges' OnChanged queued since `mark` events were recorded.
  int ChangesSince(size_t mark) const {
    // Starting at mark leaves out events from the setup and the sending, so a test counts only
    // what the answer caused.
    const std::vector<std::string> recorded = modelEvents->Recorded();
    int count = 0;
    for (size_t i = mark; i < recorded.size(); ++i) {
      count += recorded[i] == "SpChallengesWrapper.OnChanged(IGameplayModelReadonly)" ? 1 : 0;
    }
    return count;
  }
  int32_t Crystals() const { return static_cast<int32_t>(data->AccountData->Resources->Crystals); }
  // Id 99 is there to be replaced: the model must number the card from its own counter and not
  // keep the id that was sent.
  static std::shared_ptr<DailyChallengeCard> NewCard() {
    return json::FromJsonStr<std::shared_ptr<DailyChallengeCard>>(
        R"({"i":99,"c":[{"i":9901,"t":7,"d":{"g":{"o":{"r":10,"c":0}}}}]})");
  }

  std::string outcome;
  std::shared_ptr<test::RecordingLocalNotificationService> pushes =
      std::make_shared<test::RecordingLocalNotificationService>();

 private:
  // Stays below pushes, because members are initialized in order of declaration and this one takes
  // that pointer.
  core::test::ScopedService<ILocalNotificationService> _pushes{pushes};
};

TEST_F(ChallengeChestAndCardCmdsTest, ChestOpensOnTheAnswerSpendingItsPointsAndGivingThePrize) {
  {
    // One point short of the 30 that the initial chest costs.
    Part().Points = 29;
    test::SceneCmdServer<void, OpenChestOut> refused(*factory);
    EXPECT_EQ(Run(std::make_shared<OpenChestCmd>()),
              "0 Couldn't open [ StartChest1 ] chest: user has only [ 29 ] points but [ 30 ] are "
              "required.");
    // The refusal comes from the local check, so no request may leave.
    EXPECT_FALSE(refused.Sent());
    Part().Points = 35;
  }
  {
    test::SceneCmdServer<void, OpenChestOut> server(*factory);
    EXPECT_EQ(Run(std::make_shared<OpenChestCmd>()), "pending");
    server.Reject();
    EXPECT_EQ(outcome, "error");
    EXPECT_EQ(Part().Points, 35) << "nothing changes before the answer";
    EXPECT_TRUE(Part().Chests->IsInitialMode);
  }
  test::SceneCmdServer<void, OpenChestOut> server(*factory);
  Run(std::make_shared<OpenChestCmd>());
  EXPECT_EQ(server.Method(), "Challenges.OpenChest");
  EXPECT_EQ(Part().Points, 35);
  // Taken after sending, so the count at the end covers the answer alone.
  const size_t mark = modelEvents->Recorded().size();
  server.Reply(*json::FromJsonStr<OpenChestOut>(R"({"p":{"i":{"20":3}},"r":{}})"));
  EXPECT_EQ(outcome, "ok");
  // 35 points less the chest's 30 leave 5.
  EXPECT_EQ(Part().Points, 5) << "the rest carries over";
  EXPECT_FALSE(Part().Chests->IsInitialMode);
  // The initial pool holds a single chest, so opening it moves on to the regular pool at position
  // 0.
  EXPECT_EQ(Part().Chests->Revision, 0);
  EXPECT_EQ(user->BankStorage()->CountOf(static_cast<BankItemTypeId>(20)), 3);
  ASSERT_TRUE(data->ReportsData && data->ReportsData->All);
  EXPECT_EQ(data->ReportsData->All->size(), 1u) << "the claim is reported";
  // Points and position both change, but listeners are told once.
  EXPECT_EQ(ChangesSince(mark), 1);
}

TEST_F(ChallengeChestAndCardCmdsTest, ChestAnswerWithoutACurrentChestStillGivesThePrize) {
  test::SceneCmdServer<void, OpenChestOut> server(*factory);
  Run(std::make_shared<OpenChestCmd>());
  // Done after sending, because the check before it would refuse a player who has no current
  // chest. The initial pool has one chest, so position 5 points at none.
  Part().Chests->Revision = 5;  // a merge moved the position past the pool
  server.Reply(*json::FromJsonStr<OpenChestOut>(R"({"p":{"i":{"20":1}}})"));
  EXPECT_EQ(outcome, "ok");
  // Without a chest there is no price to take and no next position, so both stay while the prize
  // is still given.
  EXPECT_EQ(Part().Points, 35);
  EXPECT_EQ(Part().Chests->Revision, 5);
  EXPECT_EQ(user->BankStorage()->CountOf(static_cast<BankItemTypeId>(20)), 1);
}

TEST_F(ChallengeChestAndCardCmdsTest, CardOpensAtOnceAndTheAnswerRollsTheRowOn) {
  {
    test::SceneCmdServer<OpenDailyCardIn, OpenDailyCardOut> refused(*factory);
    // Card 2 could be opened by now, but until it really is opened card 3 stays locked.
    EXPECT_EQ(Run(std::make_shared<OpenDailyCardCmd>(3)),
              "0 Couldn't open card [ 3 ]: previous card with [ 2 ] id is closed.");
    EXPECT_FALSE(refused.Sent());
  }
  test::SceneCmdServer<OpenDailyCardIn, OpenDailyCardOut> server(*factory);
  EXPECT_EQ(Run(std::make_shared<OpenDailyCardCmd>(2)), "pending");
  EXPECT_EQ(server.Method(), "Challenges.OpenDailyCard");
  EXPECT_EQ(server.SentJson(), R"({"i":2})");
  EXPECT_EQ(Row(), (std::vector<std::string>{"1:o", "2:o", "3:c"})) << "opened at once";
  // The card's reward is given before the answer: 35 + 5 = 40 points and 10 + 2 = 12 crystals.
  EXPECT_EQ(Part().Points, 40);
  EXPECT_EQ(Crystals(), 12);

  OpenDailyCardOut out;
  out.NewCard = NewCard();
  out.NextWillBeAvailableAt = base::DateTime::FromUnixTimeMilliseconds(1800000000000);
  server.Reply(out);
  EXPECT_EQ(outcome, "ok");
  EXPECT_EQ(Row(), (std::vector<std::string>{"20:c", "2:o", "3:t"}))
      << "the card before takes the new one with a fresh id, the one after the time";
  // The new card took 20 and the counter moved by one.
  EXPECT_EQ(Part().NextId, 21);
  EXPECT_EQ(Part().OldDaily->Cards[2]->WillBeAvailableAt, out.NextWillBeAvailableAt);
  std::vector<int32_t> pushed;
  // The ids are compared as a list, so a missing push, an extra one or a changed order fails.
  for (const auto& push : pushes->Notifications()) pushed.push_back(push->Id());
  EXPECT_EQ(pushed, (std::vector<int32_t>{LocalNotificationFlags::ChallengeCardIsAvailableToOpen,
                                          LocalNotificationFlags::ChallengeCardDaily}))
      << "the card's push, then the daily reminder";
}

TEST_F(ChallengeChestAndCardCmdsTest, FirstEverAndLastCardsFindTheirNeighboursInTheRing) {
  struct Case {
    const char* name;
    const char* part;
    int32_t card;
    std::vector<std::string> row;
  };
  // Card 6 is at index 2 of 3, so its successor is at (2 + 1) % 3 = 0, card 4, and the opened card
  // 5 before it is replaced. In a row of two both neighbours are the same position, (1 + 1) % 2 =
  // 0. The new card must be put there before the time is set, or the time would be lost with the
  // old card.
  const Case cases[] = {
      {"the first ever replaces nothing",
       R"({"n":20,"d":{"c":[{"i":1},{"i":2},{"i":3}]}})",
       1,
       {"1:o", "2:t", "3:c"}},
      {"the last card's successor is the first",
       R"({"n":20,"d":{"c":[{"i":4},{"i":5,"o":1},{"i":6}]}})",
       6,
       {"4:t", "20:c", "6:o"}},
      {"in a row of two the new card takes the time",
       R"({"n":20,"d":{"c":[{"i":4,"o":1},{"i":5}]}})",
       5,
       {"20:t", "5:o"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh part, since the answer renumbers cards and moves the counter.
    data->ChallengesData = json::FromJsonStr<std::shared_ptr<UserChallengesData>>(c.part);
    test::SceneCmdServer<OpenDailyCardIn, OpenDailyCardOut> server(*factory);
    ASSERT_EQ(Run(std::make_shared<OpenDailyCardCmd>(c.card)), "pending");
    OpenDailyCardOut out;
    // The first case gets a new card too, yet its row must not take it, as no card was opened
    // earlier.
    out.NewCard = NewCard();
    out.NextWillBeAvailableAt = base::DateTime::FromUnixTimeMilliseconds(1800000000000);
    server.Reply(out);
    EXPECT_EQ(outcome, "ok");
    EXPECT_EQ(Row(), c.row);
  }
}

TEST_F(ChallengeChestAndCardCmdsTest, RejectedCardOpeningClosesItAgainAndTakesTheRewardBack) {
  test::SceneCmdServer<OpenDailyCardIn, OpenDailyCardOut> server(*factory);
  Run(std::make_shared<OpenDailyCardCmd>(2));
  // Opening has already announced a change by now, so the mark leaves just the one made by the
  // undo.
  const size_t mark = modelEvents->Recorded().size();
  server.Reject();
  EXPECT_EQ(outcome, "error");
  EXPECT_EQ(Row(), (std::vector<std::string>{"1:o", "2:t", "3:c"})) << "its old time back";
  // Both rewards are taken back, 40 to 35 points and 12 to 10 crystals.
  EXPECT_EQ(Part().Points, 35);
  EXPECT_EQ(Crystals(), 10);
  EXPECT_EQ(ChangesSince(mark), 1);
}

TEST_F(ChallengeChestAndCardCmdsTest, CardAnswerTheModelCannotFollowKeepsTheOpeningOnly) {
  struct Case {
    const char* name;
    bool newCard;
    bool time;
  };
  // Each answer carries one of the two values that rolling the row on needs. Half an answer must
  // not be applied in part.
  for (const Case& c : {Case{"no new card", false, true}, Case{"no time", true, false}}) {
    SCOPED_TRACE(c.name);
    data->ChallengesData = json::FromJsonStr<std::shared_ptr<UserChallengesData>>(kChestCardPart);
    // The first case raises this flag, so without the reset the second would pass on the old
    // value.
    autoRefresh->SetForceRefreshRequired(false);
    test::SceneCmdServer<OpenDailyCardIn, OpenDailyCardOut> server(*factory);
    Run(std::make_shared<OpenDailyCardCmd>(2));
    OpenDailyCardOut out;
    if (c.newCard) out.NewCard = NewCard();
    // Here the time only has to be present; its value is not looked at.
    if (c.time) out.NextWillBeAvailableAt = base::DateTime::FromUnixTimeMilliseconds(1);
    server.Reply(out);
    EXPECT_EQ(outcome, "ok") << "the server applied it: no undo";
    EXPECT_EQ(Row(), (std::vector<std::string>{"1:o", "2:o", "3:c"}));
    // The unused new card takes no id from the counter.
    EXPECT_EQ(Part().NextId, 20);
    // As the row cannot be rolled on locally, the player's whole state has to be fetched again.
    EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
  }
  // Checked after both cases: a card that got no time schedules no push.
  EXPECT_TRUE(pushes->Notifications().empty());
}

}  // namespace
}  // namespace game
