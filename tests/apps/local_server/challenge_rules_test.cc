// The local server's challenge claim, reroll, points chest and daily cards: what each refuses,
// what it gives and hands out next, the new player's challenges, and that the challenges the
// player keeps are written back as they were read.

#include "apps/local_server/challenge_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/reward_rules.h"
#include "apps/local_server/static_set.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

// Types: 1 build (10 points), 2 craft (20 points, 3 crystals), 3 kill (4 crystals), 4 daily
// (15 points).
constexpr const char* kRows =
    R"({"r":2,"t":[{"i":1,"g":1,"r":{"p":10}},{"i":2,"g":2,"r":{"p":20,"c":3}},)"
    R"({"i":3,"g":3,"r":{"c":4}},{"i":4,"g":4,"r":{"p":15}}]})";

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

// Holds its own PlayerState, rows and draws, so most tests run a challenge command straight on
// them without going through the request handlers. Tests that look at what the world itself keeps
// call Kept() instead, since changes to state do not reach the world.
class ChallengeRulesTest : public test::StandInPlayerFixture {
 protected:
  // The kept player is the starting point, but its challenges are replaced with the section above.
  // Next id 30, 5 points and one reroll used are the numbers the expectations below count from.
  ChallengeRulesTest() {
    state = Kept();
    state.Challenges = json::FromJsonStr<ChallengesSection>(kChallenges);
    rows = *json::FromJsonStr<ChallengeRows>(kRows);
  }
  // Runs one command at the fixed time kStartMs and returns its output text, or "none" when the
  // command gives no output. A refusal leaves here as a RuleFault, which Refusal catches.
  std::string Apply(std::string_view method, int32_t id) {
    return ApplyChallengeCommand(state, &rows, draws, method,
                                 RawJson{R"({"i":)" + std::to_string(id) + "}"}, kStartMs)
        .output.value_or("none");
  }
  // Returns the refusal's message, checking on the way that the state serializes exactly as it did
  // before the call. When nothing is thrown the result is "allowed", and the command has then
  // really been applied to state, so later expectations must allow for that change.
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
  // Lists the ids in stored order, which is how tests tell a challenge replaced in place from one
  // appended at the end. Both Challenges and its All list must be present, since they are
  // dereferenced unchecked.
  std::vector<int32_t> Ids() const {
    std::vector<int32_t> ids;
    for (const ChallengeRecord& challenge : *state.Challenges->All) ids.push_back(challenge.Id);
    return ids;
  }

  PlayerState state;
  ChallengeRows rows;
  // The fixed seed makes rolls repeatable, and a copy of this member replays the same sequence
  // from the point at which it was copied.
  ServerDraws draws = ServerDraws::Seeded(7);
};

// Compares the whole text, so a goal member lost in reading or writing shows up here. The members
// come out in the writer's order ("e" before "r", "g" and "l"), not in the order of the input, and
// the online progress of 20.5 stays as it is although the goal asks for 20.
TEST_F(ChallengeRulesTest, KeptChallengesKeepEveryMemberTheyWereReadWith) {
  // Flags in the wire's 0/1 form, the reward flag written even where the text left it out.
  EXPECT_EQ(json::ToJsonStr(*state.Challenges),
            R"({"n":30,"p":5,"c":[{"i":11,"t":1,"r":0,"b":{"g":{"o":[{"t":7,"b":1}]}}},)"
            R"({"i":12,"t":2,"r":0,"c":{"g":{"i":[{"t":9,"r":1,"c":1}]}}},)"
            R"({"i":13,"t":3,"r":0,"k":{"g":{"n":[{"t":5,"w":8,"r":1,"c":0}]}}},)"
            R"({"i":14,"t":4,"r":0,"d":{"g":{"o":{"r":20,"c":20.5}}}},)"
            R"({"i":15,"t":4,"r":0,"d":{"g":{"d":{"r":2,"c":0}}}},)"
            R"({"i":16,"t":1,"r":0,"v":{"g":{"i":[{"t":3,"v":1}]}}}],)"
            R"("e":{"r":0,"i":1},"r":[],"g":{"2":4},"l":1})");
}

TEST_F(ChallengeRulesTest, ClaimRefusesWhatTheClientRefuses) {
  // Challenge 16 has a visited goal and a type worth 10 points, so its refusal comes from the kind
  // of goal and not from missing progress or an empty reward.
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
  // Challenge 11 is built and its type is known, so the taken flag alone is what refuses it.
  EXPECT_EQ(Refusal("Challenges.GetChallengeReward", 11),
            "Couldn't get reward for challenge [ Id: 11 | TypeId: 1 ]: reward is already taken.");
  (*state.Challenges->All)[0].TypeId = 9;
  (*state.Challenges->All)[0].IsRewardTaken = false;
  // The flag is cleared again so that the check for a taken reward cannot answer first. Type 9 is
  // absent from the rows, which hold types 1 to 4.
  EXPECT_EQ(Refusal("Challenges.GetChallengeReward", 11),
            "Challenge type '9' is not in the challenges data.");
  // This claim goes through, which shows that the refusals before it left challenge 12 claimable.
  EXPECT_EQ(std::string(Refusal("Challenges.GetChallengeReward", 12)), "allowed");
}

TEST_F(ChallengeRulesTest, ClaimGivesTheRewardAndHandsTheTypeOutAgainWithoutProgress) {
  const double crystals = state.Account.Resources.Crystals;
  // Category 2 has a single type, so the claimed type comes round again. The new challenge takes
  // id 30 from NextId and keeps the goal's target and required count, while its progress goes from
  // 1 back to 0.
  EXPECT_EQ(Apply("Challenges.GetChallengeReward", 12),
            R"({"c":[{"i":30,"t":2,"r":0,"c":{"g":{"i":[{"t":9,"r":1,"c":0}]}}}]})");
  EXPECT_EQ(Ids(), (std::vector<int32_t>{11, 13, 14, 15, 16, 30}));
  EXPECT_EQ(state.Challenges->NextId, 31);
  // The 5 points at the start plus 20 for type 2. That type also lists 3 crystals, which are not
  // paid because it gives points.
  EXPECT_EQ(state.Challenges->Points, 25);
  EXPECT_EQ(state.Account.Resources.Crystals, crystals) << "points, so no crystals";
  EXPECT_EQ(json::ToJsonStr(state.Challenges->ReceivedChallengesCountByCategory), R"({"2":5})");

  EXPECT_EQ(Apply("Challenges.GetChallengeReward", 11),
            R"({"c":[{"i":31,"t":1,"r":0,"b":{"g":{"o":[{"t":7,"b":0}]}}}]})");
  EXPECT_EQ(json::ToJsonStr(state.Challenges->ReceivedChallengesCountByCategory),
            R"({"2":5,"1":1})")
      << "an absent category starts at 0";

  (*state.Challenges->All)[0].Kill->Goal->Npcs->front().CompletedCount = 1;
  // The two claims before removed 12 and 11, so index 0 is now challenge 13, and setting its count
  // to 1 of 1 makes it claimable.
  Apply("Challenges.GetChallengeReward", 13);
  EXPECT_EQ(state.Account.Resources.Crystals, crystals + 4) << "crystals without points";
  // 5 + 20 + 10 from the first two claims; the crystal reward of type 3 leaves the points alone.
  EXPECT_EQ(state.Challenges->Points, 35);
}

TEST_F(ChallengeRulesTest, ClaimingADailyCountsOnTheUnfinishedDailiesAndHandsOutNothing) {
  // The empty object means no new challenge, which is why NextId stays at 30 below, and the 15
  // points of type 4 bring the total from 5 to 20.
  EXPECT_EQ(Apply("Challenges.GetChallengeReward", 14), "{}");
  EXPECT_EQ(Ids(), (std::vector<int32_t>{11, 12, 13, 15, 16}));
  EXPECT_EQ(state.Challenges->Points, 20);
  EXPECT_EQ(state.Challenges->NextId, 30);
  // With 14 gone, index 3 is challenge 15, which counts completed dailies. It moves from 0 to 1 of
  // 2, so it is still unfinished.
  EXPECT_EQ((*state.Challenges->All)[3].Daily->Goal->Complete->CompletedCount, 1);
}

TEST_F(ChallengeRulesTest, RerollReplacesAnUnfinishedChallengeInPlaceWhileRerollsLast) {
  // Challenge 14 is finished as well as daily, yet the message names the daily, so that check
  // comes before the one for completion.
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
  // The new challenge stands at index 2, where 13 was, unlike a claim, which appends its successor
  // at the end.
  EXPECT_EQ(Ids(), (std::vector<int32_t>{11, 12, 30, 14, 15, 16}));
  EXPECT_EQ(state.Challenges->Rerolls, 2);
  // The section starts with one reroll used and the rows allow two, so the reroll above was the
  // last. Challenge 30 is neither daily nor finished, which leaves the limit as the reason.
  EXPECT_EQ(Refusal("Challenges.RerollChallenge", 30),
            "Couldn't reroll challenge [ Id: 30 | TypeId: 3 ]: user reached [ 2 ] maximum of "
            "allowed rerolls.");
}

TEST_F(ChallengeRulesTest, RerollHandsOutTheNextTypeOfTheCategoryWithItsOwnGoal) {
  // The limit is raised to 3 so that two rerolls fit after the one already used. Category 3 now
  // holds types 3 and 5, and type 4 belongs to another category, so it must be skipped.
  rows = *json::FromJsonStr<ChallengeRows>(
      R"({"r":3,"t":[{"i":3,"g":3,"r":{}},{"i":4,"g":4,"r":{}},)"
      R"({"i":5,"g":3,"r":{},"k":{"g":{"n":[{"t":6,"c":2}]}}}]})");
  // The goal comes from the template of type 5: its "c":2 becomes the required count "r":2 with
  // progress 0, and nothing of the old goal's target remains.
  EXPECT_EQ(Apply("Challenges.RerollChallenge", 13),
            R"({"c":{"i":30,"t":5,"r":0,"k":{"g":{"n":[{"t":6,"r":2,"c":0}]}}}})");
  EXPECT_EQ(Apply("Challenges.RerollChallenge", 30),
            R"({"c":{"i":31,"t":3,"r":0,"k":{"g":{"n":[{"t":6,"r":2,"c":0}]}}}})")
      << "a ring; a type without a template keeps the goal";
}

// Chests 1 (30 points) then 2 (40) of the initial pool, regular 1000 by tier; cards open for 5
// points and 2 crystals; the pool's cards of types 7 (online 10 s) and 8 (visit scene 1).
constexpr const char* kChestCardRows =
    R"({"r":3,"i":[{"i":1,"m":1,"x":10},{"i":2,"m":11,"x":20}],)"
    R"("t":[{"i":7,"g":4,"r":{"p":5},"d":{"g":{"o":{"c":10}}}},)"
    R"({"i":8,"g":4,"r":{"p":5},"d":{"g":{"v":{"o":[{"t":1}]}}}}],)"
    R"("ip":{"e":[{"i":1,"p":30,"r":1},{"i":2,"p":40,"r":2}]},"rp":{"e":[{"i":1000,"p":50,"w":{"2":1}}]},)"
    R"("cp":{"p":5,"g":2},"o":{"c":[{"c":[7,8]},{"c":[8]}]}})";

// Runs after the base constructor and replaces both its rows and its challenges. This section has
// no list of ordinary challenges, so Ids() must not be called in these tests.
class ChallengeChestAndCardRulesTest : public ChallengeRulesTest {
 protected:
  ChallengeChestAndCardRulesTest() {
    rows = *json::FromJsonStr<ChallengeRows>(kChestCardRows);
    // 75 points pay for both initial chests (30 and 40) and leave 5. Card 1 is open, card 2 has a
    // time, and card 3 is closed without one.
    state.Challenges = json::FromJsonStr<ChallengesSection>(
        R"({"n":40,"p":75,"e":{"r":0,"i":1},"d":{"r":0,"c":[{"i":1,"o":1},{"i":2,"t":1800000000000},)"
        R"({"i":3}]}})");
  }
  // Always passes id 0: which chest opens follows from the position and the pool flag kept in the
  // state, as the successive calls below show.
  std::string Open() { return Apply("Challenges.OpenChest", 0); }
  std::string OpenCard(int32_t id) { return Apply("Challenges.OpenDailyCard", id); }
  std::string Cards() const { return json::ToJsonStr(state.Challenges->OldDaily->Cards); }
};

TEST_F(ChallengeChestAndCardRulesTest, ChestRollsItsRewardChestAndMovesToTheNextChest) {
  const RewardChestTypeRow& chest = *Rows().RewardChests->Type(1);
  // The copy must be taken before Open() advances draws. Rolling the same chest on it then gives
  // the prize the command is expected to give.
  ServerDraws expectedDraws = draws;
  const PrizeRecord prize = PrizeOfRolls(RollChest(chest, expectedDraws));
  PlayerState expected = state;
  // The prize is given to a copy of the player, so that the bank and the crystals can be compared
  // without spelling out what the roll contains.
  GivePrize(expected, prize, kStartMs);

  EXPECT_EQ(Open(), R"({"p":)" + json::ToJsonStr(prize) + R"(,"r":{}})");
  EXPECT_EQ(json::ToJsonStr(state.Bank), json::ToJsonStr(expected.Bank)) << "the prize given";
  EXPECT_EQ(state.Account.Resources.Crystals, expected.Account.Resources.Crystals);
  EXPECT_EQ(state.Challenges->Points, 45) << "the rest carries over";
  // "r" is the position within the pool and "i" tells whether it is the initial one. The position
  // goes from 0 to 1 and the player is still in the initial pool.
  EXPECT_EQ(json::ToJsonStr(*state.Challenges->Chests), R"({"r":1,"i":1})");

  // Rolls on with the same expectedDraws, so this must stay after the first roll and before no
  // other use of them.
  const PrizeRecord second = PrizeOfRolls(RollChest(*Rows().RewardChests->Type(2), expectedDraws));
  EXPECT_EQ(Open(), R"({"p":)" + json::ToJsonStr(second) + R"(,"r":{}})")
      << "the draws go on from the first chest's";
  EXPECT_EQ(json::ToJsonStr(*state.Challenges->Chests), R"({"r":0,"i":0})")
      << "after the initial pool the first regular chest";
  // 45 points less the 40 of the second chest, which is too few for the regular chest at 50.
  EXPECT_EQ(state.Challenges->Points, 5);
  EXPECT_EQ(Refusal("Challenges.OpenChest", 0),
            "Couldn't open [ DefaultChest1 ] chest: user has only [ 5 ] points but [ 50 ] are "
            "required.");
  // Exactly the price is enough to open the chest.
  state.Challenges->Points = 50;
  EXPECT_EQ(Open(), R"({"p":{},"r":{}})") << "tier I has no reward chest in this chest";
  EXPECT_EQ(json::ToJsonStr(*state.Challenges->Chests), R"({"r":0,"i":0})") << "the pool repeats";
  // The regular pool has one chest, so position 3 lies past its end. No points are left either,
  // but the missing chest is what gets reported.
  state.Challenges->Chests->Revision = 3;
  EXPECT_EQ(Refusal("Challenges.OpenChest", 0), "Couldn't open chest: there is no chest for user.");
}

TEST_F(ChallengeChestAndCardRulesTest, CardOpensWithItsRewardAndRollsTheRingOn) {
  EXPECT_EQ(Refusal("Challenges.OpenDailyCard", 3),
            "Couldn't open card [ 3 ]: previous card with [ 2 ] id is closed.");
  EXPECT_EQ(Refusal("Challenges.OpenDailyCard", 1),
            "Couldn't open card [ 1 ]: it is already opened.");
  EXPECT_EQ(Refusal("Challenges.OpenDailyCard", 9),
            "Couldn't find card with [ 9 ] id. There are only: [ 1, 2, 3 ].");
  (*state.Challenges->OldDaily).Cards[1].WillBeAvailableAt = kStartMs + 1000;
  // The message ends in a formatted time, so the test compares just the part before it. The card's
  // time is one second ahead here; setting it to kStartMs below makes it openable at that very
  // moment.
  EXPECT_NE(Refusal("Challenges.OpenDailyCard", 2).find("it will be available only at [ "),
            std::string::npos);
  (*state.Challenges->OldDaily).Cards[1].WillBeAvailableAt = kStartMs;

  const double crystals = state.Account.Resources.Crystals;
  // Card 1, opened before, is replaced by card 40 with the first set of the ring, types 7 and 8.
  // Its challenges get 4001 and 4002, built from the card's id, and the reply's "t" is the time
  // given to card 3.
  EXPECT_EQ(OpenCard(2),
            R"({"c":{"i":40,"o":0,"c":[{"i":4001,"t":7,"r":0,"d":{"g":{"o":{"r":10,"c":0}}}},)"
            R"({"i":4002,"t":8,"r":0,"d":{"g":{"v":{"i":[{"t":1,"v":0}]}}}}]},"t":1800000030000})");
  EXPECT_EQ(Cards(), R"([{"i":40,"o":0,"c":[{"i":4001,"t":7,"r":0,"d":{"g":{"o":{"r":10,"c":0}}}},)"
                     R"({"i":4002,"t":8,"r":0,"d":{"g":{"v":{"i":[{"t":1,"v":0}]}}}}]},)"
                     R"({"i":2,"o":1,"c":[]},{"i":3,"o":0,"t":1800000030000,"c":[]}])")
      << "the card before replaced, the one after given its time";
  EXPECT_EQ(state.Challenges->NextId, 41) << "only the card draws on the shared id";
  EXPECT_EQ(state.Challenges->OldDaily->Revision, 1);
  // 75 points plus the card's 5.
  EXPECT_EQ(state.Challenges->Points, 80);
  EXPECT_EQ(state.Account.Resources.Crystals, crystals + 2);

  // The card before it is open now, so card 3 gets past that check and is refused for its time
  // instead.
  EXPECT_NE(Refusal("Challenges.OpenDailyCard", 3).find("it will be available only at"),
            std::string::npos);
}

TEST_F(ChallengeChestAndCardRulesTest, TheFirstEverCardReplacesNothingAndTheLastOneTimesTheFirst) {
  // Makes a card without a time or challenges, so nothing but the opened flags and the order
  // decides what happens.
  const auto card = [](int32_t id, bool opened) {
    DailyCardRecord record;
    record.Id = id;
    record.IsOpened = opened;
    return record;
  };
  state.Challenges->OldDaily->Cards = {card(1, false), card(2, false), card(3, false)};
  // No card was opened earlier, so the reply has no "c", just the time for card 2, and no id is
  // drawn.
  EXPECT_EQ(OpenCard(1), R"({"t":1800000030000})");
  EXPECT_EQ(state.Challenges->NextId, 40);
  // Opening the last card treats the list as a ring: 5, the card before it, is replaced, and the
  // time goes to 4 at the front. The replacement holds types 7 and 8 again, so the first opening
  // did not move the ring of sets on.
  state.Challenges->OldDaily->Cards = {card(4, false), card(5, true), card(6, false)};
  OpenCard(6);
  EXPECT_EQ(Cards(), R"([{"i":4,"o":0,"t":1800000030000,"c":[]},)"
                     R"({"i":40,"o":0,"c":[{"i":4001,"t":7,"r":0,"d":{"g":{"o":{"r":10,"c":0}}}},)"
                     R"({"i":4002,"t":8,"r":0,"d":{"g":{"v":{"i":[{"t":1,"v":0}]}}}}]},)"
                     R"({"i":6,"o":1,"c":[]}])");
}

TEST_F(ChallengeRulesTest, ANewPlayerHoldsTheFirstChallengesCardsAndChest) {
  // Reads the player from the world, because the constructor has already replaced the challenges
  // in state.
  const PlayerState kept = Kept();
  ASSERT_TRUE(kept.Challenges);
  const ChallengesSection& section = *kept.Challenges;
  std::vector<int32_t> types;
  for (const ChallengeRecord& challenge : *section.All) types.push_back(challenge.TypeId);
  EXPECT_EQ(types, (std::vector<int32_t>{1, 2, 3, 5, 9}))
      << "craft, build, kill, complete a daily, stay online";
  std::vector<int32_t> cards;
  for (const DailyCardRecord& card : section.OldDaily->Cards) {
    cards.push_back(card.Id);
    EXPECT_EQ(card.Challenges.size(), 2u);
    EXPECT_FALSE(card.IsOpened || card.WillBeAvailableAt);
  }
  // Cards and challenges draw on one id sequence here. Each card is followed by its two
  // challenges, as card 1 is by 2 and 3, which puts the next cards at 4 and 7.
  EXPECT_EQ(cards, (std::vector<int32_t>{1, 4, 7})) << "card 1 the first ever";
  EXPECT_EQ(json::ToJsonStr(section.OldDaily->Cards[0].Challenges),
            R"([{"i":2,"t":6,"r":0,"d":{"g":{"v":{"i":[{"t":1,"v":0}]}}}},)"
            R"({"i":3,"t":7,"r":0,"d":{"g":{"o":{"r":10,"c":0}}}}])")
      << "visit the pine forest, stay online 10 s";
  EXPECT_EQ(json::ToJsonStr((*section.All)[0].Craft), R"({"g":{"i":[{"t":11,"r":1,"c":0}]}})");
  EXPECT_EQ(json::ToJsonStr((*section.All)[1].Build), R"({"g":{"o":[{"t":50027,"b":0}]}})");
  EXPECT_EQ(json::ToJsonStr((*section.All)[2].Kill), R"({"g":{"n":[{"t":2,"r":1,"c":0}]}})");
  EXPECT_EQ(json::ToJsonStr((*section.All)[4].Daily), R"({"g":{"o":{"r":20,"c":0}}})");
  // Three cards with two challenges each use ids 1 to 9 and the five ordinary challenges 10 to 14.
  EXPECT_EQ(section.NextId, 15);
  EXPECT_EQ(section.Points, 0);
  EXPECT_EQ(json::ToJsonStr(*section.Chests), R"({"r":0,"i":1})");
}

TEST_F(ChallengeRulesTest, TheGameServerJudgesTheFourMethodsOnTheServedRows) {
  // Sends the command through the handlers and returns the fault's JSON, so the message is
  // searched for within it rather than compared whole.
  const auto fault = [this](const char* method, const char* body) {
    const GameReply reply = handlers.Handle(Request(method, body));
    EXPECT_TRUE(reply.isFault) << method << ": " << reply.json;
    return reply.json;
  };
  EXPECT_NE(fault("Challenges.GetChallengeReward", R"({"r":1,"o":{"i":10}})")
                .find("Couldn't get reward for challenge [ Id: 10 | TypeId: 1 ]: goal is not "
                      "completed."),
            std::string::npos);
  EXPECT_NE(fault("Challenges.OpenChest", R"({"r":1})")
                .find("Couldn't open [ StartChest1 ] chest: user has only [ 0 ] points but [ 30 ] "
                      "are required."),
            std::string::npos);
  // Revision 1 is still accepted after the two refused commands, which therefore did not advance
  // it. The accepted reroll does, so the next request sends 2.
  const test::StandInReplyRecord rerolled =
      Read(handlers.Handle(Request("Challenges.RerollChallenge", R"({"r":1,"o":{"i":12}})")));
  ASSERT_TRUE(rerolled.Output);
  EXPECT_EQ(rerolled.Output->Text,
            R"({"c":{"i":15,"t":4,"r":0,"k":{"g":{"n":[{"t":3,"r":1,"c":0}]}}}})")
      << "the hog's challenge rerolled to the deer's";
  const test::StandInReplyRecord opened =
      Read(handlers.Handle(Request("Challenges.OpenDailyCard", R"({"r":2,"o":{"i":1}})")));
  ASSERT_TRUE(opened.Output);
  // The served rows give 5 points for a card, and they are read from the world because this test
  // never touches state.
  EXPECT_EQ(Kept().Challenges->Points, 5);
}

}  // namespace
}  // namespace local_server
