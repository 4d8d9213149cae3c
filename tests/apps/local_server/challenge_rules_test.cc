// The local server's challenge claim and reroll: what each refuses, what it gives and hands out
// next, and that the challenges the player keeps are written back as they were read.

#include "apps/local_server/challenge_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

// Types: 1 build (10 points), 2 craft (20 points, 3 crystals), 3 kill, 4 daily (15 points).
constexpr const char* kRows =
    R"({"r":2,"t":[{"i":1,"g":1,"r":{"p":10}},{"i":2,"g":2,"r":{"p":20,"c":3}},)"
    R"({"i":3,"g":3,"r":{}},{"i":4,"g":4,"r":{"p":15}}]})";

// 11 build (built), 12 craft (1 of 1), 13 kill (0 of 1), 14 daily online (done), 15 daily that
// counts completed dailies (0 of 2), 16 visit (visited).
constexpr const char* kChallenges = R"({"n":30,"p":5,"c":[)"
                                    R"({"i":11,"t":1,"b":{"g":{"o":[{"t":7,"b":true}]}}},)"
                                    R"({"i":12,"t":2,"c":{"g":{"i":[{"t":9,"r":1,"c":1}]}}},)"
                                    R"({"i":13,"t":3,"k":{"g":{"n":[{"t":5,"w":8,"r":1,"c":0}]}}},)"
                                    R"({"i":14,"t":4,"d":{"g":{"o":{"r":20,"c":20.5}}}},)"
                                    R"({"i":15,"t":4,"d":{"g":{"d":{"r":2,"c":0}}}},)"
                                    R"({"i":16,"t":1,"v":{"g":{"i":[{"t":3,"v":true}]}}}],)"
                                    R"("r":[],"g":{"2":4},"l":1,"e":{"r":0,"i":true}})";

class ChallengeRulesTest : public test::StandInPlayerFixture {
 protected:
  ChallengeRulesTest() {
    state = Kept();
    state.Challenges = json::FromJsonStr<ChallengesSection>(kChallenges);
    rows = *json::FromJsonStr<ChallengeRows>(kRows);
  }
  std::string Apply(std::string_view method, int32_t id) {
    return ApplyChallengeCommand(state, &rows, method,
                                 RawJson{R"({"i":)" + std::to_string(id) + "}"})
        .output.value_or("none");
  }
  std::string Refusal(std::string_view method, int32_t id) {
    const std::string before = json::ToJsonStr(state);
    try {
      Apply(method, id);
    } catch (const RuleFault& fault) {
      EXPECT_EQ(fault.Code(), 0);
      EXPECT_EQ(json::ToJsonStr(state), before) << "a refusal changes nothing";
      return fault.what();
    }
    return "allowed";
  }
  std::vector<int32_t> Ids() const {
    std::vector<int32_t> ids;
    for (const ChallengeRecord& challenge : *state.Challenges->All) ids.push_back(challenge.Id);
    return ids;
  }

  PlayerState state;
  ChallengeRows rows;
};

TEST_F(ChallengeRulesTest, KeptChallengesKeepEveryMemberTheyWereReadWith) {
  // Flags in the wire's 0/1 form, the reward flag written even where the text left it out.
  EXPECT_EQ(json::ToJsonStr(*state.Challenges),
            R"({"n":30,"p":5,"c":[{"i":11,"t":1,"r":0,"b":{"g":{"o":[{"t":7,"b":1}]}}},)"
            R"({"i":12,"t":2,"r":0,"c":{"g":{"i":[{"t":9,"r":1,"c":1}]}}},)"
            R"({"i":13,"t":3,"r":0,"k":{"g":{"n":[{"t":5,"w":8,"r":1,"c":0}]}}},)"
            R"({"i":14,"t":4,"r":0,"d":{"g":{"o":{"r":20,"c":20.5}}}},)"
            R"({"i":15,"t":4,"r":0,"d":{"g":{"d":{"r":2,"c":0}}}},)"
            R"({"i":16,"t":1,"r":0,"v":{"g":{"i":[{"t":3,"v":1}]}}}],)"
            R"("e":{"r":0,"i":true},"r":[],"g":{"2":4},"l":1})");
  EXPECT_FALSE(Kept().Challenges) << "a new player has received none";
}

TEST_F(ChallengeRulesTest, ClaimRefusesWhatTheClientRefuses) {
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {99, "Couldn't find [ 99 ] challenge. There are only [ 11, 12, 13, 14, 15, 16 ]."},
      {13, "Couldn't get reward for challenge [ Id: 13 | TypeId: 3 ]: goal is not completed."},
      {15, "Couldn't get reward for challenge [ Id: 15 | TypeId: 4 ]: goal is not completed."},
      {16, "Couldn't get reward for challenge [ Id: 16 | TypeId: 1 ]: its goal gives no reward."},
  };
  for (const auto& [id, message] : cases) {
    EXPECT_EQ(Refusal("Challenges.GetChallengeReward", id), message) << id;
  }
  (*state.Challenges->All)[0].IsRewardTaken = true;
  EXPECT_EQ(Refusal("Challenges.GetChallengeReward", 11),
            "Couldn't get reward for challenge [ Id: 11 | TypeId: 1 ]: reward is already taken.");
  (*state.Challenges->All)[0].TypeId = 9;
  (*state.Challenges->All)[0].IsRewardTaken = false;
  EXPECT_EQ(Refusal("Challenges.GetChallengeReward", 11),
            "Challenge type '9' is not in the challenges data.");
  EXPECT_EQ(std::string(Refusal("Challenges.GetChallengeReward", 12)), "allowed");
}

TEST_F(ChallengeRulesTest, ClaimGivesTheRewardAndHandsTheTypeOutAgainWithoutProgress) {
  const double crystals = state.Account.Resources.Crystals;
  EXPECT_EQ(Apply("Challenges.GetChallengeReward", 12),
            R"({"c":[{"i":30,"t":2,"r":0,"c":{"g":{"i":[{"t":9,"r":1,"c":0}]}}}]})");
  EXPECT_EQ(Ids(), (std::vector<int32_t>{11, 13, 14, 15, 16, 30}));
  EXPECT_EQ(state.Challenges->NextId, 31);
  EXPECT_EQ(state.Challenges->Points, 25);
  EXPECT_EQ(state.Account.Resources.Crystals, crystals + 3);
  EXPECT_EQ(json::ToJsonStr(state.Challenges->ReceivedChallengesCountByCategory), R"({"2":5})");

  EXPECT_EQ(Apply("Challenges.GetChallengeReward", 11),
            R"({"c":[{"i":31,"t":1,"r":0,"b":{"g":{"o":[{"t":7,"b":0}]}}}]})");
  EXPECT_EQ(json::ToJsonStr(state.Challenges->ReceivedChallengesCountByCategory),
            R"({"2":5,"1":1})")
      << "an absent category starts at 0";
}

TEST_F(ChallengeRulesTest, ClaimingADailyCountsOnTheUnfinishedDailiesAndHandsOutNothing) {
  EXPECT_EQ(Apply("Challenges.GetChallengeReward", 14), "{}");
  EXPECT_EQ(Ids(), (std::vector<int32_t>{11, 12, 13, 15, 16}));
  EXPECT_EQ(state.Challenges->Points, 20);
  EXPECT_EQ(state.Challenges->NextId, 30);
  EXPECT_EQ((*state.Challenges->All)[3].Daily->Goal->Complete->CompletedCount, 1);
}

TEST_F(ChallengeRulesTest, RerollReplacesAnUnfinishedChallengeInPlaceWhileRerollsLast) {
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {14, "Couldn't reroll challenge [ Id: 14 | TypeId: 4 ]: it is Daily."},
      {12, "Couldn't reroll challenge [ Id: 12 | TypeId: 2 ]: it is completed."},
  };
  for (const auto& [id, message] : cases) {
    EXPECT_EQ(Refusal("Challenges.RerollChallenge", id), message) << id;
  }
  (*state.Challenges->All)[2].Kill->Goal->Npcs->front().CompletedCount = 0;
  EXPECT_EQ(Apply("Challenges.RerollChallenge", 13),
            R"({"c":{"i":30,"t":3,"r":0,"k":{"g":{"n":[{"t":5,"w":8,"r":1,"c":0}]}}}})");
  EXPECT_EQ(Ids(), (std::vector<int32_t>{11, 12, 30, 14, 15, 16}));
  EXPECT_EQ(state.Challenges->Rerolls, 2);
  EXPECT_EQ(Refusal("Challenges.RerollChallenge", 30),
            "Couldn't reroll challenge [ Id: 30 | TypeId: 3 ]: user reached [ 2 ] maximum of "
            "allowed rerolls.");
}

TEST_F(ChallengeRulesTest, TheGameServerRoutesBothMethodsToTheRules) {
  for (const char* method : {"Challenges.GetChallengeReward", "Challenges.RerollChallenge"}) {
    const GameReply reply = handlers.Handle(Request(method, R"({"r":1,"o":{"i":11}})"));
    ASSERT_TRUE(reply.isFault) << method << ": " << reply.json;
    EXPECT_EQ(reply.faultCode, 0);
    EXPECT_NE(reply.json.find("The player has no challenges."), std::string::npos) << reply.json;
  }
}

}  // namespace
}  // namespace local_server
