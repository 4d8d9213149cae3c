// The challenge claim and reroll commands: their checks, what they send, and what the server's
// answer, a rejection or an answer the model cannot follow does to the player's challenges.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/challenges/commands/get_challenge_reward_cmd.h"
#include "game/models/gameplay/modules/challenges/commands/reroll_challenge_cmd.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "json/json_main.h"
#include "support/cmd_run.h"
#include "support/hero_fixture.h"
#include "support/scene_cmd_fixture.h"

namespace game {
namespace {

// Types: 1 build (10 points), 3 kill (5 crystals), 4 daily (15 points); three rerolls a day.
constexpr const char* kCmdStatic =
    R"({"ch":{"r":3,"t":[{"i":1,"g":1,"r":{"p":10},"b":{}},)"
    R"({"i":3,"g":3,"r":{"c":5},"k":{"t":2}},{"i":4,"g":4,"r":{"p":15},"d":{}}]}})";

// 11 build (unfinished), 13 kill (unfinished), 14 daily (completed); one build received so far.
constexpr const char* kCmdChallenges = R"({"n":20,"p":1,"l":2,"g":{"1":1},"c":[)"
                                       R"({"i":11,"t":1,"b":{"g":{"o":[{"t":1,"b":0}]}}},)"
                                       R"({"i":13,"t":3,"k":{"g":{"n":[{"t":5,"r":2,"c":0}]}}},)"
                                       R"({"i":14,"t":4,"d":{"g":{"o":{"r":10,"c":10}}}}]})";

// Starts the player with 1 point, 10 crystals, 2 of 3 rerolls used and 20 as the next id. The
// claim changes the challenges when it is sent and the reroll only when it is answered, so tests
// read Held both before and after the server's Reply or Reject.
class ChallengeCmdsTest : public test::HeroFixture {
 protected:
  ChallengeCmdsTest() {
    SetStatic(kCmdStatic);
    data->AccountData = std::make_shared<UserAccountData>();
    data->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(10));
    data->ChallengesData = json::FromJsonStr<std::shared_ptr<UserChallengesData>>(kCmdChallenges);
  }
  // The result tells whether the command was refused on the spot, with code and text, or is
  // "pending". In the second case outcome is filled once the server answers.
  template <class TCmd>
  std::string Run(const std::shared_ptr<TCmd>& cmd) {
    return test::RunCmd(cmd, outcome, [this] { return Failure(); });
  }
  // "id:type" of every challenge, in order.
  std::vector<std::string> Held() const {
    std::vector<std::string> held;
    for (const auto& challenge : *data->ChallengesData->All) {
      held.push_back(std::to_string(challenge->Id) + ":" + std::to_string(challenge->TypeId));
    }
    return held;
  }
  // Read as text, so a category without an entry differs from one counted as 0.
  std::string Received() const {
    return json::ToJsonStr(data->ChallengesData->ReceivedChallengesCountByCategory);
  }
  // Makes a challenge without an id, so the model has to number it. Type ids other than 3 and 4
  // get a build goal, which makes Fresh(9) well formed and wrong only in its type.
  static std::shared_ptr<Challenge> Fresh(int32_t typeId) {
    const std::string goal = typeId == 4   ? R"("d":{"g":{"o":{"r":10,"c":0}}})"
                             : typeId == 3 ? R"("k":{"g":{"n":[]}})"
                                           : R"("b":{"g":{"o":[]}})";
    return json::FromJsonStr<std::shared_ptr<Challenge>>(R"({"t":)" + std::to_string(typeId) + "," +
                                                         goal + "}");
  }

  std::string outcome;
};

TEST_F(ChallengeCmdsTest, ClaimTakesTheRewardAtOnceAndCountsTheNewChallengesByCategory) {
  {
    test::SceneCmdServer<GetChallengeRewardIn, GetChallengeRewardOut> refused(*factory);
    // Only the start is compared: code 0 marks a local refusal, and its wording is left open here.
    EXPECT_EQ(Run(std::make_shared<GetChallengeRewardCmd>(11)).rfind("0 ", 0), 0u);
    EXPECT_FALSE(refused.Sent()) << "an unfinished build is refused before sending";
  }
  test::SceneCmdServer<GetChallengeRewardIn, GetChallengeRewardOut> server(*factory);
  EXPECT_EQ(Run(std::make_shared<GetChallengeRewardCmd>(14)), "pending");
  EXPECT_EQ(server.Method(), "Challenges.GetChallengeReward");
  EXPECT_EQ(server.SentJson(), R"({"i":14})");
  // The claimed challenge is gone before the server has answered.
  EXPECT_EQ(Held(), (std::vector<std::string>{"11:1", "13:3"}));
  // 1 + 15 = 16, the reward of type 4.
  EXPECT_EQ(data->ChallengesData->Points, 16);

  GetChallengeRewardOut out;
  // One build and one daily: build already stands at 1 and goes to 2, while daily has no entry yet
  // and starts with 1.
  out.NewChallenges = std::vector<std::shared_ptr<Challenge>>{Fresh(1), Fresh(4)};
  server.Reply(out);
  EXPECT_EQ(outcome, "ok");
  EXPECT_EQ(Held(), (std::vector<std::string>{"11:1", "13:3", "20:1", "21:4"}));
  // The two new challenges took 20 and 21 in the order of the answer.
  EXPECT_EQ(data->ChallengesData->NextId, 22);
  EXPECT_EQ(Received(), R"({"1":2,"4":1})") << "each category counted apart, absent ones from 0";
  EXPECT_FALSE(autoRefresh->ForceRefreshRequired());
}

TEST_F(ChallengeCmdsTest, RejectedClaimPutsTheChallengeAndThePointsBack) {
  test::SceneCmdServer<GetChallengeRewardIn, GetChallengeRewardOut> server(*factory);
  Run(std::make_shared<GetChallengeRewardCmd>(14));
  server.Reject();
  EXPECT_EQ(outcome, "error");
  EXPECT_EQ(Failure(), "40 Rejected");
  EXPECT_EQ(Held(), (std::vector<std::string>{"11:1", "13:3", "14:4"}));
  EXPECT_EQ(data->ChallengesData->Points, 1);
  // The mark has to be cleared as well, or the returned challenge could not be claimed again.
  EXPECT_FALSE((*data->ChallengesData->All)[2]->IsRewardTaken);
}

TEST_F(ChallengeCmdsTest, ClaimAnswerTheModelCannotFollowKeepsTheClaimAndAsksForTheWholeState) {
  // A good challenge comes first in both answers, so a model that added them one by one would
  // leave 20:1 behind. The whole list must be checked before the first is added.
  const std::vector<std::vector<std::shared_ptr<Challenge>>> answers = {
      {Fresh(1), Fresh(9)},  // the second of an unknown type
      {Fresh(1), nullptr},
  };
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.size());
    data->ChallengesData = json::FromJsonStr<std::shared_ptr<UserChallengesData>>(kCmdChallenges);
    // Cleared for each answer, as the previous one has set it.
    autoRefresh->SetForceRefreshRequired(false);
    test::SceneCmdServer<GetChallengeRewardIn, GetChallengeRewardOut> server(*factory);
    Run(std::make_shared<GetChallengeRewardCmd>(14));
    GetChallengeRewardOut out;
    out.NewChallenges = answer;
    server.Reply(out);
    EXPECT_EQ(outcome, "ok") << "the server applied it: no undo";
    EXPECT_EQ(Held(), (std::vector<std::string>{"11:1", "13:3"})) << "none of the list added";
    EXPECT_EQ(data->ChallengesData->Points, 16);
    // The counter and the category counts stay as well, so the rejected list leaves no trace.
    EXPECT_EQ(data->ChallengesData->NextId, 20);
    EXPECT_EQ(Received(), R"({"1":1})");
    EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
  }
}

TEST_F(ChallengeCmdsTest, RerollReplacesTheChallengeInPlaceOnlyWhenTheServerAnswers) {
  {
    test::SceneCmdServer<RerollChallengeIn, RerollChallengeOut> refused(*factory);
    // The type decides here: one reroll is still free, but a daily challenge cannot be rerolled.
    EXPECT_EQ(Run(std::make_shared<RerollChallengeCmd>(14)),
              "0 Couldn't reroll challenge [ Id: 14 | TypeId: 4 ]: it is Daily.");
    EXPECT_FALSE(refused.Sent());
  }
  {
    test::SceneCmdServer<RerollChallengeIn, RerollChallengeOut> server(*factory);
    EXPECT_EQ(Run(std::make_shared<RerollChallengeCmd>(11)), "pending");
    server.Reject();
    EXPECT_EQ(Failure(), "40 Rejected");
    EXPECT_EQ(Held(), (std::vector<std::string>{"11:1", "13:3", "14:4"}));
    // A rejected reroll does not use up one of the day's three.
    EXPECT_EQ(data->ChallengesData->Rerolls, 2);
  }
  test::SceneCmdServer<RerollChallengeIn, RerollChallengeOut> server(*factory);
  Run(std::make_shared<RerollChallengeCmd>(11));
  EXPECT_EQ(server.Method(), "Challenges.RerollChallenge");
  EXPECT_EQ(server.SentJson(), R"({"i":11})");
  EXPECT_EQ(Held(), (std::vector<std::string>{"11:1", "13:3", "14:4"})) << "nothing before";
  RerollChallengeOut out;
  out.NewChallenge = Fresh(1);
  server.Reply(out);
  EXPECT_EQ(outcome, "ok");
  // The new challenge takes the old one's position and the next id, 20, and the other two do not
  // move.
  EXPECT_EQ(Held(), (std::vector<std::string>{"20:1", "13:3", "14:4"}));
  EXPECT_EQ(data->ChallengesData->Rerolls, 3);

  // The third reroll has just been used. The limit belongs to the player and not to the challenge,
  // so 13 is refused although it was not rerolled before.
  test::SceneCmdServer<RerollChallengeIn, RerollChallengeOut> limited(*factory);
  EXPECT_EQ(Run(std::make_shared<RerollChallengeCmd>(13)),
            "0 Couldn't reroll challenge [ Id: 13 | TypeId: 3 ]: user reached [ 3 ] maximum of "
            "allowed rerolls.");
}

TEST_F(ChallengeCmdsTest, RerollAnswerWithoutAChallengeOrForAGoneOneChangesNothing) {
  // The first pass answers without a challenge. The second answers properly, but for a challenge
  // that has left the list in the meantime.
  for (const bool gone : {false, true}) {
    SCOPED_TRACE(gone);
    data->ChallengesData = json::FromJsonStr<std::shared_ptr<UserChallengesData>>(kCmdChallenges);
    autoRefresh->SetForceRefreshRequired(false);
    test::SceneCmdServer<RerollChallengeIn, RerollChallengeOut> server(*factory);
    Run(std::make_shared<RerollChallengeCmd>(13));
    RerollChallengeOut out;
    if (gone) {
      // Index 1 is challenge 13. It is removed after sending, since the command's own check needs
      // to find it.
      data->ChallengesData->All->erase(data->ChallengesData->All->begin() + 1);
      out.NewChallenge = Fresh(3);
    }
    // Taken after the removal, so it is the list the answer finds.
    const auto before = Held();
    server.Reply(out);
    EXPECT_EQ(outcome, "ok");
    EXPECT_EQ(Held(), before);
    // No replacement was made, so no reroll is counted, though the server reports success.
    EXPECT_EQ(data->ChallengesData->Rerolls, 2);
    // The server's state now differs from the local one, so the whole state is asked for.
    EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
  }
}

}  // namespace
}  // namespace game
