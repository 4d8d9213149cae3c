// The loyalty steps' commands: the weekly claim and the paid take, their checks in order, the
// paid take's mark and its undo, and the server's rolled chests claimed as one prize.
#include "game/models/gameplay/modules/loyalty_programs/commands/loyalty_reward_cmds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/loyalty_programs/loyalty_program_settings.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "json/json_main.h"
#include "support/hero_fixture.h"
#include "support/scene_cmd_fixture.h"

namespace game {
namespace {

// A paid program (3) of two steps, by online time (an hour) and by two days, and a weekly program
// (4) whose iteration 1 has a step without a goal and a step of three days. Goods: soft currency
// (50 a unit) and planks (item 3).
constexpr const char* kLoyaltyCmdStatics =
    R"({"d":{"i":[{"i":-1,"r":{"r":{"t":50}}},{"i":20,"v":{"i":3}}]},)"
    R"("i":{"i":[{"i":3,"t":{"m":50}}]},"cr":{"r":[],"u":[]},)"
    R"("lp":{"t":[{"i":3,"s":[{"r":{"c":{"r":1001}},"o":{"s":3600}},{"r":{},"d":{"x":2}}]},)"
    R"({"i":4,"r":[{"i":1,"n":1,"s":[{"r":{}},{"r":{},"d":{"a":3}}]}]}]}})";

// Step 0 of program 3 is reached exactly, 3600 of 3600 seconds, while step 1 has 1 of its 2 days.
// In program 4 step 0 is free to claim and step 1 has 2 of its 3 days. Nothing is taken or claimed
// yet.
constexpr const char* kLoyaltyCmdPlayer = R"({"l":{"3":{"t":3,"s":[],"o":{"s":3600},"d":{"d":1}},)"
                                          R"("4":{"t":4,"a":{"i":1,"t":[],"d":{"a":2}}}}})";

class LoyaltyRewardCmdsTest : public test::HeroFixture {
 protected:
  LoyaltyRewardCmdsTest() {
    SetStatic(kLoyaltyCmdStatics);
    // The player starts with 10 soft currency, so one unit worth 50 brings the balance to 60.
    data->AccountData = json::FromJsonStr<std::shared_ptr<UserAccountData>>(R"({"r":{"t":10}})");
    data->CraftingData = json::FromJsonStr<std::shared_ptr<UserCraftingData>>(R"({"b":[]})");
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(R"({"b":[]})");
    data->LoyaltyProgramData =
        json::FromJsonStr<std::shared_ptr<UserLoyaltyProgramData>>(kLoyaltyCmdPlayer);
    Switch(/*paid=*/true, /*weekly=*/true);
  }
  void Switch(bool paid, bool weekly) {
    auto record = std::make_shared<LoyaltyProgramSettings>();
    record->Enabled = paid;
    record->NewWeeklyProgramEnabled = weekly;
    settings->Put(record);
  }
  // Executes the command and gives "ok", "pending" when neither callback has run yet, or the
  // failure as "code message". A failure that is not a LogicException is not caught here and
  // leaves Run as an exception.
  template <class TCmd>
  std::string Run(const std::shared_ptr<TCmd>& cmd) {
    outcome = "pending";
    // The callbacks write to the member and not to a local, because a reply or a rejection comes
    // after Run has returned and must still be able to change the outcome.
    cmd->IfOk([this] { outcome = "ok"; }).IfError([this] { outcome = "error"; });
    cmd->Execute();
    if (outcome != "error") return outcome;
    try {
      // The exception is read from the newest error report, so this relies on the failed command
      // having reported its failure last.
      std::rethrow_exception(errorService->Reports().back().exception);
    } catch (const core::LogicException& e) {
      return std::to_string(e.Code()) + " " + e.what();
    }
  }
  LoyaltyProgram& Program(int32_t id) { return *(*data->LoyaltyProgramData->Programs)[id]; }
  // Report data that was never created counts as zero reports, since the fixture itself sets none
  // up.
  size_t ReportCount() const {
    return data->ReportsData && data->ReportsData->All ? data->ReportsData->All->size() : 0;
  }
  static LoyaltyRewardOut Given(const char* json) {
    LoyaltyRewardOut out;
    out.GivenReward = json::FromJsonStr<std::shared_ptr<LoyaltyProgramGivenReward>>(json);
    return out;
  }

  std::string outcome;
};

using LoyaltyServer = test::SceneCmdServer<LoyaltyRewardIn, LoyaltyRewardOut>;

TEST_F(LoyaltyRewardCmdsTest, EachCommandAsksItsOwnProgramsSwitch) {
  // The weekly switch is off while the paid one is on, so a command that asked the wrong switch
  // would pass here.
  Switch(/*paid=*/true, /*weekly=*/false);
  {
    LoyaltyServer server(*factory);
    EXPECT_EQ(Run(std::make_shared<ClaimLoyaltyRewardCmd>(LoyaltyProgramTypeId::Weekly, 0)),
              "6 Cannot take reward: disabled.");
    EXPECT_FALSE(server.Sent());
  }
  LoyaltyServer paid(*factory);
  // "pending" means that the checks passed and the request is waiting for its answer, with the
  // weekly switch still off.
  EXPECT_EQ(Run(std::make_shared<TakeLoyaltyRewardCmd>(LoyaltyProgramTypeId::Paid, 0)), "pending");
  // The rejection takes the step's mark back, so the next take of step 0 meets the switch and not
  // an earlier take.
  paid.Reject();
  Switch(/*paid=*/false, /*weekly=*/true);
  LoyaltyServer off(*factory);
  EXPECT_EQ(Run(std::make_shared<TakeLoyaltyRewardCmd>(LoyaltyProgramTypeId::Paid, 0)),
            "6 Cannot take reward: disabled.");
}

TEST_F(LoyaltyRewardCmdsTest, APaidStepIsCheckedInOrderMarkedAtOnceAndUnmarkedOnRejection) {
  const auto take = [](int32_t step) {
    return std::make_shared<TakeLoyaltyRewardCmd>(LoyaltyProgramTypeId::Paid, step);
  };
  {
    LoyaltyServer server(*factory);
    // The program has steps 0 and 1, so 2 is the first index past the end and -1 the first one
    // before the start.
    EXPECT_EQ(Run(take(2)), "7 Cannot take reward: invalid step [ 2 ].");
    EXPECT_EQ(Run(take(-1)), "7 Cannot take reward: invalid step [ -1 ].");
    // Step 1 asks for two days and the player has one.
    EXPECT_EQ(Run(take(1)), "651 Cannot take reward: step is not completed.");
    // Type 5 is neither in the statics nor in the player's data. It has no name to print, so the
    // message carries its number.
    EXPECT_EQ(Run(std::make_shared<TakeLoyaltyRewardCmd>(static_cast<LoyaltyProgramTypeId>(5), 0)),
              "0 Program of type '5' was not found.");
  }
  LoyaltyServer rejected(*factory);
  Run(take(0));
  EXPECT_EQ(rejected.Method(), "LoyaltyProgram.TakeLoyaltyReward");
  EXPECT_EQ(rejected.SentJson(), R"({"x":3,"s":0})");
  // The mark is set on sending, which is why the rejection below has to remove it again.
  EXPECT_EQ(*Program(3).TakenSteps, (std::vector<int32_t>{0})) << "taken before the answer";
  rejected.Reject();
  EXPECT_TRUE(Program(3).TakenSteps->empty());

  LoyaltyServer server(*factory);
  // The same step can be sent a second time, which would fail with code 650 if the rejection had
  // left the mark behind.
  Run(take(0));
  server.Reply(Given(R"({"c":{"r":[{"i":20,"c":2}]},"p":{"r":[{"i":-1,"c":1},{"i":20,"c":1}]}})"));
  EXPECT_EQ(outcome, "ok");
  // The reply adds no second mark to the one set on sending.
  EXPECT_EQ(*Program(3).TakenSteps, (std::vector<int32_t>{0}));
  // Both chests roll item 20, two in the first list and one in the second, and 2 + 1 = 3 reach the
  // storage.
  EXPECT_EQ(user->BankStorage()->CountOf(static_cast<BankItemTypeId>(20)), 3);
  // 10 held plus 1 unit of 50 makes 60.
  EXPECT_EQ(data->AccountData->Resources->SoftCurrency, 60);
  ASSERT_EQ(ReportCount(), 1u);
  // Equal items are summed under one key, and the keys stand in the order in which the rolls first
  // name them: 20, then -1.
  EXPECT_EQ(json::ToJsonStr((*data->ReportsData->All)[0]->PrizeClaimedInfo->Prize->Items),
            R"({"20":3,"-1":1})")
      << "the free chest's rolls joined with the paid chest's";

  LoyaltyServer again(*factory);
  EXPECT_EQ(Run(take(0)), "650 Cannot take reward: already taken.");
}

TEST_F(LoyaltyRewardCmdsTest, AWeeklyStepIsClaimedOnlyWithTheReplyAndOutOfRangeIsNotAvailable) {
  {
    LoyaltyServer server(*factory);
    // Step 1 needs three days and the iteration has two.
    EXPECT_EQ(Run(std::make_shared<ClaimLoyaltyRewardCmd>(LoyaltyProgramTypeId::Weekly, 1)),
              "0 Step [ 1 ] is not available.");
    // An index outside the steps gets the same message as an unreached step, unlike the paid take
    // with its own code 7.
    EXPECT_EQ(Run(std::make_shared<ClaimLoyaltyRewardCmd>(LoyaltyProgramTypeId::Weekly, 9)),
              "0 Step [ 9 ] is not available.");
  }
  LoyaltyServer rejected(*factory);
  Run(std::make_shared<ClaimLoyaltyRewardCmd>(LoyaltyProgramTypeId::Weekly, 0));
  EXPECT_EQ(rejected.SentJson(), R"({"x":4,"s":0})");
  // Unlike the paid take, the claim changes nothing on sending, so a rejection has nothing to
  // undo.
  EXPECT_TRUE(Program(4).Iteration->Claimed->empty()) << "nothing before the answer";
  rejected.Reject();
  EXPECT_TRUE(Program(4).Iteration->Claimed->empty());

  LoyaltyServer server(*factory);
  Run(std::make_shared<ClaimLoyaltyRewardCmd>(LoyaltyProgramTypeId::Weekly, 0));
  // The reply carries no given reward, and the claim must still succeed and be noted.
  server.Reply(LoyaltyRewardOut{});
  EXPECT_EQ(outcome, "ok");
  EXPECT_EQ(*Program(4).Iteration->Claimed, (std::vector<int32_t>{0}));
  EXPECT_EQ(ReportCount(), 1u) << "a reward without chests is an empty prize, reported";

  LoyaltyServer claimed(*factory);
  // A claimed step shares the general "not available" failure, where the paid take answers with
  // code 650.
  EXPECT_EQ(Run(std::make_shared<ClaimLoyaltyRewardCmd>(LoyaltyProgramTypeId::Weekly, 0)),
            "0 Step [ 0 ] is not available.");
}

}  // namespace
}  // namespace game
