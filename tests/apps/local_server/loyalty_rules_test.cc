// The stand-in's loyalty programs: a weekly day claimed and a paid step taken, each with its
// refusals in order and the server's rolls of the reward's chests given.

#include "apps/local_server/loyalty_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/game_handlers.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/reward_rules.h"
#include "apps/local_server/world_store.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

class LoyaltyCommandsTest : public test::StandInPlayerFixture {
 protected:
  GameReply Send(const std::string& method, int32_t typeId, int32_t step) {
    return handlers.Handle(Request(method, R"({"r":1,"o":{"x":)" + std::to_string(typeId) +
                                               R"(,"s":)" + std::to_string(step) + "}}"));
  }
  GameReply Claim(int32_t step) {
    return Send("LoyaltyProgram.ClaimLoyaltyReward", loyalty_types::kWeekly, step);
  }
  GameReply Take(int32_t step) {
    return Send("LoyaltyProgram.TakeLoyaltyReward", loyalty_types::kPaid, step);
  }
  LoyaltyProgramRecord& ProgramIn(World& w, int32_t typeId) {
    return w.Accounts.front().Player->Loyalty.Programs->find(typeId)->second;
  }
  LoyaltyProgramRecord KeptProgram(int32_t typeId) {
    return Kept().Loyalty.Programs->find(typeId)->second;
  }
  std::string KeptLoyalty() { return json::ToJsonStr(Kept().Loyalty); }
  // The rolls of the static set's first chest type (two rolls of three entries) from `draws`.
  static std::string LoyaltyFirstChestRolls(ServerDraws& draws) {
    const std::vector<std::pair<int32_t, int32_t>> entries = {{0, 5}, {-1, 50}, {3, 5}};
    std::string rolls;
    for (int32_t roll = 0; roll < 2; ++roll) {
      const auto& entry = entries[static_cast<size_t>(draws.Below(3))];
      rolls += (roll ? "," : "") + std::string(R"({"i":)") + std::to_string(entry.first) +
               R"(,"c":)" + std::to_string(entry.second) + "}";
    }
    return R"({"r":[)" + rolls + "]}";
  }
  // The summed count of `good` in rolls written as above.
  static double LoyaltyRolledCount(const std::string& rolls, int32_t good) {
    double count = 0;
    const OpenedChestRecord opened =
        json::FromJsonStr<OpenedChestRecord>(rolls).value_or(OpenedChestRecord{});
    for (const ChestRoll& roll : opened.Rolls) {
      if (roll.Item == good) count += roll.Count;
    }
    return count;
  }
  void ExpectLoyaltyFault(const GameReply& reply, int32_t code, const std::string& text) {
    ASSERT_TRUE(reply.isFault) << reply.json;
    EXPECT_EQ(reply.faultCode, code);
    EXPECT_EQ(reply.json, text);
  }
};

TEST_F(LoyaltyCommandsTest, ANewPlayerHoldsBothProgramsWithTheirCounters) {
  const LoyaltyProgramRecord paid = KeptProgram(loyalty_types::kPaid);
  ASSERT_TRUE(paid.StayOnline);
  EXPECT_DOUBLE_EQ(paid.StayOnline->Seconds, 600);
  EXPECT_TRUE(paid.TakenSteps.empty());
  const LoyaltyProgramRecord weekly = KeptProgram(loyalty_types::kWeekly);
  EXPECT_EQ(weekly.Iteration.Id, 1);
  ASSERT_TRUE(weekly.Iteration.Days);
  EXPECT_EQ(weekly.Iteration.Days->Amount, 1);
  ASSERT_NE(LoyaltyRows(), nullptr);
  // Three weeks of seven days, one after another and then the first again.
  const LoyaltyProgramTypeRow* weeklyType = LoyaltyRows()->One(loyalty_types::kWeekly);
  ASSERT_NE(weeklyType, nullptr);
  int32_t week = 1;
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(week);
    const LoyaltyIterationTypeRow* iteration = weeklyType->Iteration(week);
    ASSERT_NE(iteration, nullptr);
    ASSERT_EQ(iteration->Steps.size(), 7U);
    for (size_t day = 0; day < 7; ++day) {
      ASSERT_TRUE(iteration->Steps[day].Days);
      EXPECT_EQ(iteration->Steps[day].Days->Amount, static_cast<int32_t>(day) + 1);
    }
    week = iteration->NextId;
  }
  EXPECT_EQ(week, 1);
  // The paid program's track is sold at its own store price.
  EXPECT_EQ(LoyaltyRows()->One(loyalty_types::kPaid)->DefaultPriceId, 9);
}

TEST_F(LoyaltyCommandsTest, AWeeklyDayIsClaimedOnceWhenPlayedAndItsChestsAreRolledAndGiven) {
  const PlayerState before = Kept();
  ServerDraws draws = ServerDraws::Seeded(account.Id);
  const std::string rolls = LoyaltyFirstChestRolls(draws);
  const test::StandInReplyRecord claimed = Read(Claim(0));
  ASSERT_TRUE(claimed.Output);
  // Not bought: the free chest only.
  EXPECT_EQ(claimed.Output->Text, R"({"r":{"c":)" + rolls + "}}");
  const PlayerState after = Kept();
  EXPECT_EQ(after.Loyalty.Programs->find(loyalty_types::kWeekly)->second.Iteration.Claimed,
            std::vector<int32_t>{0});
  EXPECT_DOUBLE_EQ(after.Account.Resources.Crystals - before.Account.Resources.Crystals,
                   LoyaltyRolledCount(rolls, 0));
  EXPECT_DOUBLE_EQ(after.Account.Resources.SoftCurrency - before.Account.Resources.SoftCurrency,
                   LoyaltyRolledCount(rolls, -1));
  EXPECT_EQ(after.Revision, before.Revision + 1);

  struct Case {
    int32_t typeId;
    int32_t step;
    std::string text;
  };
  const std::vector<Case> cases = {
      {loyalty_types::kWeekly, 0, "Step [ 0 ] is not available."},  // claimed
      {loyalty_types::kWeekly, 1, "Step [ 1 ] is not available."},  // two days to play
      {loyalty_types::kWeekly, 3, "Step [ 3 ] is not available."},  // four days to play
      {loyalty_types::kWeekly, 7, "Step [ 7 ] is not available."},  // outside the iteration
      {loyalty_types::kWeekly, -1, "Step [ -1 ] is not available."},
      {loyalty_types::kPaid, 0, "Step [ 0 ] is not available."},  // no iterations
      {7, 0, "Program of type '7' was not found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string kept = KeptLoyalty();
    ExpectLoyaltyFault(Send("LoyaltyProgram.ClaimLoyaltyReward", c.typeId, c.step), 0, c.text);
    EXPECT_EQ(KeptLoyalty(), kept);
  }

  // A second day played opens the second day; a bought program gives its reward's paid chest
  // too, which this day's reward does not name.
  world.Change([&](World& w) {
    LoyaltyProgramRecord& weekly = ProgramIn(w, loyalty_types::kWeekly);
    weekly.IsPurchased = true;
    weekly.Iteration.Days->Amount = 2;
  });
  const test::StandInReplyRecord second = Read(Claim(1));
  ASSERT_TRUE(second.Output);
  EXPECT_EQ(second.Output->Text, R"({"r":{"c":{"r":[{"i":11,"c":1}]}}})");
  EXPECT_EQ(KeptProgram(loyalty_types::kWeekly).Iteration.Claimed, (std::vector<int32_t>{0, 1}));
}

TEST_F(LoyaltyCommandsTest, APaidStepIsTakenOnceWhenReachedWithTheRewardOfItsPass) {
  ServerDraws draws = ServerDraws::Seeded(account.Id);
  const std::string rolls = LoyaltyFirstChestRolls(draws);
  const test::StandInReplyRecord taken = Read(Take(0));
  ASSERT_TRUE(taken.Output);
  EXPECT_EQ(taken.Output->Text, R"({"r":{"c":)" + rolls + "}}");
  EXPECT_EQ(KeptProgram(loyalty_types::kPaid).TakenSteps, std::vector<int32_t>{0});
  // The hour before the first sign-in counted as online (the player was active then): held back
  // to the new player's 600 s, short of the second step.
  EXPECT_GE(KeptProgram(loyalty_types::kPaid).StayOnline->Seconds, 4200);
  world.Change([&](World& w) { ProgramIn(w, loyalty_types::kPaid).StayOnline->Seconds = 600; });

  struct Case {
    int32_t step;
    int32_t code;
    std::string text;
  };
  const std::vector<Case> cases = {
      {0, 650, "Cannot take reward: already taken."},
      {1, 651, "Cannot take reward: step is not completed."},  // 3600 s online, 600 held
      {2, 651, "Cannot take reward: step is not completed."},  // three days, one played
      {3, 7, "Cannot take reward: invalid step [ 3 ]."},
      {-1, 7, "Cannot take reward: invalid step [ -1 ]."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string kept = KeptLoyalty();
    ExpectLoyaltyFault(Take(c.step), c.code, c.text);
    EXPECT_EQ(KeptLoyalty(), kept);
  }
  ExpectLoyaltyFault(Send("LoyaltyProgram.TakeLoyaltyReward", 9, 0), 0,
                     "Program of type '9' was not found.");

  // Online long enough on the second pass of a bought program: that pass's reward, its free
  // chest only, since the pass names no paid chest.
  world.Change([&](World& w) {
    LoyaltyProgramRecord& paid = ProgramIn(w, loyalty_types::kPaid);
    paid.StayOnline->Seconds = 3600;
    paid.IterationIndex = 1;
    paid.IsPurchased = true;
  });
  const test::StandInReplyRecord pass = Read(Take(1));
  draws.Below(1);  // the one roll of the second chest type
  ASSERT_TRUE(pass.Output);
  EXPECT_EQ(pass.Output->Text, R"({"r":{"c":{"r":[{"i":11,"c":1}]}}})");
  EXPECT_EQ(KeptProgram(loyalty_types::kPaid).TakenSteps, (std::vector<int32_t>{0, 1}));

  // On its first pass a bought step gives both chests, the free one first.
  world.Change([&](World& w) {
    LoyaltyProgramRecord& paid = ProgramIn(w, loyalty_types::kPaid);
    paid.TakenSteps.clear();
    paid.IterationIndex = 0;
  });
  const std::string free = LoyaltyFirstChestRolls(draws);
  const test::StandInReplyRecord both = Read(Take(0));
  ASSERT_TRUE(both.Output);
  EXPECT_EQ(both.Output->Text, R"({"r":{"c":)" + free + R"(,"p":{"r":[{"i":11,"c":1}]}}})");
}

}  // namespace
}  // namespace local_server
