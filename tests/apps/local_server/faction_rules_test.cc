// The local server's faction claims: what each refuses, the levels and steps it claims and the
// prizes it gives, and the new player's factions.

#include "apps/local_server/faction_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/local_server/effect_rules.h"
#include "apps/local_server/reward_rules.h"
#include "apps/local_server/static_set.h"
#include "game/models/common/stateful_random.h"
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
    R"({"r":{"i":[{"c":20,"b":-1}]},"k":{"i":[2],"c":3}}]}]},)"
    // Three Defenders' notes (type 2), none of the adventure (type 4).
    R"("n":{"c":{"2":{"c":3},"4":{"c":0}}}})";

class FactionRulesTest : public test::StandInPlayerFixture {
 protected:
  // Starts from the served player but rebuilds the factions from the rows above, so the steps,
  // prizes and note counts the tests rely on are fixed here.
  FactionRulesTest() {
    state = Kept();
    rows = *json::FromJsonStr<FactionRows>(kFactionRows);
    state.Factions = NewPlayerFactions(&rows, 0);
  }
  // An empty string stands for a command that gave no output.
  std::string Apply(std::string_view method, const std::string& input) {
    return ApplyFactionCommand(state, &rows, method, RawJson{input}, kStartMs).output.value_or("");
  }
  // Gives the refusal's message, or "allowed" if the claim went through, in which case the state
  // has changed. The whole player is compared as JSON, so a prize given before the refusal would
  // show. Only RuleFault is caught; another exception fails the test.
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
  // Looks the record up on each call, so it stays right after a test replaces `state` or its
  // factions.
  FactionRecord& Defenders() { return state.Factions->All[0]; }

  PlayerState state;
  FactionRows rows;
};

TEST_F(FactionRulesTest, ANewPlayerHoldsTheThreeFactionsAtTheirInitialTitles) {
  // Only the first faction has an achievement, because the rows define just 1003, which belongs to
  // faction 1.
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
  // The rows have no achievement 2004, so it is refused as not found before any points are looked
  // at.
  EXPECT_EQ(Refusal("Factions.ClaimAchievementReward", R"({"t":2004})"),
            "Couldn't find [ KillEnemyR ] faction achievement.");
  FactionAchievementRecord& kills = Defenders().Achievements[0];
  // Three kills reach both levels, at 1 and at 3. Level is set along with the count because
  // writing the count directly does not go through the tracking that raises it.
  kills.KillEnemies->Count = 3;
  kills.Level = 2;
  // The expected account is a copy taken before the claim and paid directly: 20 + 20 = 40 soft,
  // which the claim reports as one merged prize.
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
  // 80 lies past the steps at 30 and 75 and short of 150. Stars are set to match, since a claim is
  // checked against the title and stars the player holds.
  Defenders().Reputation = 80;
  Defenders().Stars = 3;
  PlayerState expected = state;
  // Claiming 3 stars also pays the unclaimed step below it. Here each step keeps its own entry in
  // the reply, unlike the achievement's merged prize.
  GivePrize(expected, *json::FromJsonStr<PrizeRecord>(R"({"i":{"-1":50}})"), kStartMs);
  GivePrize(expected, *json::FromJsonStr<PrizeRecord>(R"({"i":{"0":2}})"), kStartMs);
  EXPECT_EQ(Apply("Factions.ClaimProgressReward", R"({"f":1,"t":101,"s":3})"),
            R"({"i":[{"p":{"i":{"-1":50}},"r":{}},{"p":{"i":{"0":2}},"r":{}}]})");
  // Records the points of the last step paid, 75, and not the 80 held; the repeated claim is
  // refused on this value.
  EXPECT_EQ(Defenders().ClaimedReputation, 75) << "the 150 step is not reached";
  EXPECT_EQ(json::ToJsonStr(state.Account), json::ToJsonStr(expected.Account));
  EXPECT_EQ(Refusal("Factions.ClaimProgressReward", R"({"f":1,"t":101,"s":3})"),
            "Couldn't claim reward for [ Defender1 | 3 ] in [ Defenders ] faction: user already "
            "claimed reward for [ 75 ] reputation and there is nothing new.");
  EXPECT_EQ(Refusal("Factions.ClaimProgressReward", R"({"f":4,"t":1,"s":1})"),
            "Couldn't find [ 4 ] faction. There are only [ Defenders, Wizards, Rogues ].");
}

// The reputation a medal brings, against the Defenders' steps at 30, 75 and 150.
TEST_F(FactionRulesTest, AMedalCountsItsPointsOnceUpToTheLastStepAndTheExcessGoesToTheHero) {
  // With the effect, 20 + 40 * 1.5 = 80. A fraction is cut off: 27 * 1.5 = 40.5 counts as 40,
  // giving 100. Past the end, 140 + 40 = 180 stops at 150 and the other 30 become experience.
  struct Case {
    std::string name;
    int32_t reputation;
    double effect;  // the reputation effect's value, 0 for none
    int32_t points;
    int32_t count;
    int32_t expectedReputation;
    int32_t title;
    int32_t stars;
    double experience;
  };
  const std::vector<Case> cases = {
      {"below the first step", 0, 0, 20, 1, 20, 101, 1, 0},
      {"two medals count once", 0, 0, 40, 2, 40, 101, 2, 0},
      {"an effect of 0.5", 20, 0.5, 40, 1, 80, 101, 3, 0},
      {"whole points kept", 60, 0.5, 27, 1, 100, 101, 3, 0},
      {"past the last step", 140, 0, 40, 1, 150, 102, 1, 30},
      {"at the last step", 150, 0, 40, 1, 150, 102, 1, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts over, or reputation and effects would pile up from one to the next.
    state = Kept();
    state.Factions = NewPlayerFactions(&rows, 0);
    // Title and stars are left at the new player's 101 and 1. The case starting at 150 gains no
    // reputation yet ends at title 102, so both are worked out from the reputation even when it
    // stays the same.
    Defenders().Reputation = c.reputation;
    if (c.effect != 0) {
      Effect effect;
      effect.TypeId = effect_types::kReputationIncrease;
      effect.ReputationIncrease = EffectValue{c.effect};
      state.Effects.All.push_back(effect);
    }
    const double experience = state.Hero.Experience;
    UseReputationMedal(state, &rows, 60001, 1, c.points, c.count);
    EXPECT_EQ(Defenders().Reputation, c.expectedReputation);
    EXPECT_EQ(Defenders().Title, c.title);
    EXPECT_EQ(Defenders().Stars, c.stars);
    // Measured as a difference, so the hero's starting experience does not matter.
    EXPECT_DOUBLE_EQ(state.Hero.Experience - experience, c.experience);
  }

  // A faction the player lacks, or one without steps, is refused before anything changes.
  const auto refusal = [this](int32_t faction) -> std::string {
    const std::string before = json::ToJsonStr(state);
    try {
      UseReputationMedal(state, &rows, 60001, faction, 40, 1);
    } catch (const RuleFault& fault) {
      EXPECT_EQ(fault.Code(), 0);
      EXPECT_EQ(json::ToJsonStr(state), before);
      return fault.what();
    }
    return "allowed";
  };
  // The loop's last case left the Defenders at 150, so the factions are made afresh.
  state.Factions = NewPlayerFactions(&rows, 0);
  EXPECT_EQ(refusal(2), "Faction [ Wizards ] has no reputation steps.");
  // The rows still hold the Defenders' steps; what is missing is the player's own record, and the
  // message lists the factions that remain.
  state.Factions->All.erase(state.Factions->All.begin());
  EXPECT_EQ(refusal(1), "Couldn't find [ Defenders ] faction. There are only [ Wizards, Rogues ].");
}

TEST_F(FactionRulesTest, ANoteReadDrawsOneMissingNoteWithThePlayersGenerator) {
  // The client's generator in the player's state: both must make the same note known.
  const auto clientGenerator = [this] {
    // A copy made through JSON, so drawing from it leaves the player's generator where it is.
    return *json::FromJsonStr<game::StatefulRandom>(json::ToJsonStr(*state.Random));
  };
  const auto notes = [this] { return json::ToJsonStr(state.Factions->Notes); };

  // The first read makes the kind's entry and draws among the three notes.
  game::StatefulRandom client = clientGenerator();
  // The copy must be taken and drawn from before the read, which moves the player's generator on.
  // The upper bound is exclusive, so the draw gives 0, 1 or 2.
  const int32_t first = client.Next(0, 3);
  ReadFactionNote(state, &rows, 60002, 2);
  EXPECT_EQ(notes(), R"({"i":[{"t":2,"a":[)" + std::to_string(first) + "]}]}");
  // Equal generators show that the read made exactly this one draw; an extra or a skipped one
  // would put later draws out of step with the client.
  EXPECT_EQ(json::ToJsonStr(*state.Random), json::ToJsonStr(client));

  // With {0, 2} known, the one missing note is taken, and the draw is still made.
  state.Factions->Notes.All[0].All = {0, 2};
  // The draw picks a place among the missing notes, not a note's number: with only note 1 missing,
  // place 0 means note 1, which goes at the end of the list, after 2.
  client = clientGenerator();
  EXPECT_EQ(client.Next(0, 1), 0);
  ReadFactionNote(state, &rows, 60002, 2);
  EXPECT_EQ(notes(), R"({"i":[{"t":2,"a":[0,2,1]}]})");
  EXPECT_EQ(json::ToJsonStr(*state.Random), json::ToJsonStr(client));

  // Every note known, or a kind of no notes: nothing is drawn; the empty kind gets its entry.
  const std::string generator = json::ToJsonStr(*state.Random);
  ReadFactionNote(state, &rows, 60002, 2);
  ReadFactionNote(state, &rows, 60008, 4);
  EXPECT_EQ(notes(), R"({"i":[{"t":2,"a":[0,2,1]},{"t":4,"a":[]}]})");
  EXPECT_EQ(json::ToJsonStr(*state.Random), generator);

  // A kind without a row is refused before its entry is made.
  const std::string before = json::ToJsonStr(state);
  try {
    ReadFactionNote(state, &rows, 60006, 3);
    // Reached only if the read went through, which would otherwise pass without a word.
    ADD_FAILURE() << "read";
  } catch (const RuleFault& fault) {
    EXPECT_EQ(std::string(fault.what()), "Couldn't find [ Rogues ] note.");
  }
  EXPECT_EQ(json::ToJsonStr(state), before);
}

TEST_F(FactionRulesTest, TheGameServerRoutesBothClaims) {
  // Goes through the game server's handlers and so uses the served rows, not this file's. A fault
  // alone could also come from a method that is not routed; the faction rule's own wording shows
  // that the claim got there.
  const GameReply reply = handlers.Handle(
      Request("Factions.ClaimProgressReward", R"({"r":1,"o":{"f":1,"t":101,"s":2}})"));
  EXPECT_TRUE(reply.isFault) << reply.json;
  EXPECT_NE(reply.json.find("user has only [ Defender1 | 1 ]."), std::string::npos) << reply.json;
}

}  // namespace
}  // namespace local_server
