// The local server's faction claims: what each refuses, the levels and steps it claims and the
// prizes it gives, and the new player's factions.

#include "apps/local_server/faction_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/local_server/reward_rules.h"
#include "apps/local_server/static_set.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

// Defenders: steps at 30 (Defender1, 2 stars: 50 soft), 75 (3 stars: 2 crystals), 150
// (Defender2: chest 1); kills of the hog at 1 and 3 (20 soft each).
constexpr const char* kFactionRows =
    R"({"w":5,"a":[{"i":1,"r":[{"p":30,"f":101,"s":2,"i":[{"c":50,"b":-1}]},)"
    R"({"p":75,"f":101,"s":3,"i":[{"c":2,"b":0}]},{"p":150,"f":102,"s":1,"i":[{"c":1,"r":1}]}]}],)"
    R"("c":{"a":[{"i":1003,"f":1,"l":[{"r":{"i":[{"c":20,"b":-1}]},"k":{"i":[2],"c":1}},)"
    R"({"r":{"i":[{"c":20,"b":-1}]},"k":{"i":[2],"c":3}}]}]}})";

class FactionRulesTest : public test::StandInPlayerFixture {
 protected:
  FactionRulesTest() {
    state = Kept();
    rows = *json::FromJsonStr<FactionRows>(kFactionRows);
    state.Factions = NewPlayerFactions(&rows, 0);
  }
  std::string Apply(std::string_view method, const std::string& input) {
    return ApplyFactionCommand(state, &rows, method, RawJson{input}, kStartMs).output.value_or("");
  }
  std::string Refusal(std::string_view method, const std::string& input) {
    const std::string before = json::ToJsonStr(state);
    try {
      Apply(method, input);
    } catch (const RuleFault& fault) {
      EXPECT_EQ(fault.Code(), 0);
      EXPECT_EQ(json::ToJsonStr(state), before) << "a refusal changes nothing";
      return fault.what();
    }
    return "allowed";
  }
  FactionRecord& Defenders() { return state.Factions->All[0]; }

  PlayerState state;
  FactionRows rows;
};

TEST_F(FactionRulesTest, ANewPlayerHoldsTheThreeFactionsAtTheirInitialTitles) {
  EXPECT_EQ(json::ToJsonStr(*state.Factions),
            R"({"a":[{"t":1,"i":101,"r":0,"s":1,"c":0,"a":[{"t":1003,"l":0,"m":0,"k":{"c":0}}]},)"
            R"({"t":2,"i":1,"r":0,"s":1,"c":0,"a":[]},{"t":3,"i":201,"r":0,"s":1,"c":0,"a":[]}],)"
            R"("t":0,"r":{"n":0,"i":1},"n":{"i":[]}})");
  const PlayerState kept = Kept();
  ASSERT_TRUE(kept.Factions) << "the served rows make the new player's factions";
  EXPECT_EQ(kept.Factions->All.size(), 3u);
  EXPECT_LT(kept.Factions->NextEventWillAppearAt, kStartMs) << "the first event is due";
}

TEST_F(FactionRulesTest, AnAchievementClaimTakesEveryReachedLevelAndGivesTheirRewards) {
  const std::string claim = R"({"t":1003})";
  EXPECT_EQ(Refusal("Factions.ClaimAchievementReward", claim),
            "Couldn't claim reward for [ KillEnemyD ] achievement: expected to have at least [ 1 ] "
            "points, but got [ 0 ].");
  EXPECT_EQ(Refusal("Factions.ClaimAchievementReward", R"({"t":2004})"),
            "Couldn't find [ KillEnemyR ] faction achievement.");
  FactionAchievementRecord& kills = Defenders().Achievements[0];
  kills.KillEnemies->Count = 3;
  kills.Level = 2;
  PlayerState expected = state;
  GivePrize(expected, *json::FromJsonStr<PrizeRecord>(R"({"i":{"-1":40}})"), kStartMs);
  EXPECT_EQ(Apply("Factions.ClaimAchievementReward", claim), R"({"p":{"i":{"-1":40}}})");
  EXPECT_EQ(kills.ClaimedLevel, 2);
  EXPECT_EQ(json::ToJsonStr(state.Account), json::ToJsonStr(expected.Account))
      << "both levels paid";
  EXPECT_EQ(Refusal("Factions.ClaimAchievementReward", claim),
            "Couldn't claim reward for [ KillEnemyD ] achievement: it has max level.");
}

TEST_F(FactionRulesTest, AProgressClaimTakesTheRunOfReachedStepsUpToTheClaimedOne) {
  EXPECT_EQ(Refusal("Factions.ClaimProgressReward", R"({"f":1,"t":101,"s":2})"),
            "Couldn't claim reward for [ Defender1 | 2 ] in [ Defenders ] faction: user has only "
            "[ Defender1 | 1 ].");
  Defenders().Reputation = 80;
  Defenders().Stars = 3;
  PlayerState expected = state;
  GivePrize(expected, *json::FromJsonStr<PrizeRecord>(R"({"i":{"-1":50}})"), kStartMs);
  GivePrize(expected, *json::FromJsonStr<PrizeRecord>(R"({"i":{"0":2}})"), kStartMs);
  EXPECT_EQ(Apply("Factions.ClaimProgressReward", R"({"f":1,"t":101,"s":3})"),
            R"({"i":[{"p":{"i":{"-1":50}},"r":{}},{"p":{"i":{"0":2}},"r":{}}]})");
  EXPECT_EQ(Defenders().ClaimedReputation, 75) << "the 150 step is not reached";
  EXPECT_EQ(json::ToJsonStr(state.Account), json::ToJsonStr(expected.Account));
  EXPECT_EQ(Refusal("Factions.ClaimProgressReward", R"({"f":1,"t":101,"s":3})"),
            "Couldn't claim reward for [ Defender1 | 3 ] in [ Defenders ] faction: user already "
            "claimed reward for [ 75 ] reputation and there is nothing new.");
  EXPECT_EQ(Refusal("Factions.ClaimProgressReward", R"({"f":4,"t":1,"s":1})"),
            "Couldn't find [ 4 ] faction. There are only [ Defenders, Wizards, Rogues ].");
}

TEST_F(FactionRulesTest, TheGameServerRoutesBothClaims) {
  const GameReply reply = handlers.Handle(
      Request("Factions.ClaimProgressReward", R"({"r":1,"o":{"f":1,"t":101,"s":2}})"));
  EXPECT_TRUE(reply.isFault) << reply.json;
  EXPECT_NE(reply.json.find("user has only [ Defender1 | 1 ]."), std::string::npos) << reply.json;
}

}  // namespace
}  // namespace local_server
