// The paid loyalty program's screen in the assembled client signed in to the stand-in: the first
// day's step taken from its row's cell, refused once by the server first, and the next day's from
// the information panel that shows it after the first take; each row's marks follow
// the model, and the client's loyalty programs agree with the stand-in's. The premium track is
// bought through the store from the screen (the development host's purchase, which the stand-in's
// billing server credits), after one purchase the billing server refused; the rows' marks then
// follow the bought track and a day is taken whole from its row.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include "apps/local_server/loyalty_records.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "core/app/app.h"
#include "core/app/localization.h"
#include "game/models/gameplay/ids/loyalty_programs/loyalty_program_type_id.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/loyalty_programs/loyalty_program_view_model.h"
#include "support/loopback_billing_server.h"
#include "support/signed_in_windows_fixture.h"
#include "support/stand_in_goals.h"

namespace game::test {
namespace {

constexpr int32_t kPaidLoyaltyFault = 8;
// The online seconds the paid program's second day asks for (the first asks for 300); its third
// day asks for three days of play.
constexpr double kPaidSecondDaySeconds = 3600;

class PaidLoyaltyE2eTest : public SignedInWindowsFixture {
 protected:
  void SetUp() override {
    run.game.Route("LoyaltyProgram.TakeLoyaltyReward");
    SignedInWindowsFixture::SetUp();
  }

  bool Taken(int32_t day) {
    bool taken = false;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const auto program = user.LoyaltyPrograms()->One(LoyaltyProgramTypeId::Paid);
      if (!program || !program->TakenSteps) return;
      for (const int32_t step : *program->TakenSteps) taken = taken || step == day;
    });
    return taken;
  }

  bool Purchased() {
    bool purchased = false;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const auto program = user.LoyaltyPrograms()->One(LoyaltyProgramTypeId::Paid);
      purchased = program && program->IsPurchased;
    });
    return purchased;
  }
  bool KeptPurchased() {
    const auto kept = run.StandInPlayer();
    bool purchased = false;
    if (kept && kept->Loyalty.Programs) {
      for (const auto& [id, program] : *kept->Loyalty.Programs) {
        purchased = purchased || (program.TypeId == 3 && program.IsPurchased);
      }
    }
    return purchased;
  }

  // Each side counts the online seconds at its own last tick.
  std::string LoyaltyDifference() { return run.SectionDifference("lp", {"lp.l.3.o.s"}); }

  // The marks of a row's free reward: whether it may be taken and whether it is taken.
  static std::pair<bool, bool> Marks(const LoyaltyDayStepViewModel& row) {
    return {row.UsualReward->CanClaimeUsual.Value(), row.UsualReward->UsualClaimed.Value()};
  }
  // The marks of a row with the premium track: whether the whole day may be taken and whether it
  // is taken.
  static std::pair<bool, bool> PremiumMarks(const LoyaltyDayStepViewModel& row) {
    return {row.CanClaimAll.Value(), row.AllRewardClaimed.Value()};
  }

  // The program's screen with its information panel and rows enabled, as the loyalty tab's views
  // make them, once the player has stayed online for the first two days' times; none when its
  // three rows never show.
  std::shared_ptr<LoyaltyProgramViewModel> ProgramOnTheSecondDay() {
    KeepPaidOnlineSeconds(run, kPaidSecondDaySeconds);
    if (!run.FullRefresh()) return nullptr;
    auto program = std::make_shared<LoyaltyProgramViewModel>();
    program->Enable();
    program->LoyaltyRewardInfo->Enable();
    if (!run.RunFramesUntil([&] { return program->LoyaltySteps.Count() == 3; })) return nullptr;
    for (int32_t i = 0; i < program->LoyaltySteps.Count(); ++i) {
      program->LoyaltySteps.At(i)->Enable();
    }
    return program;
  }

  test_support::LoopbackBillingServer billing{run.game.Server(), run.auth.World()};
};

TEST_F(PaidLoyaltyE2eTest, TheFirstDayIsTakenFromItsCellAndTheNextFromThePanel) {
  const auto program = ProgramOnTheSecondDay();
  ASSERT_NE(program, nullptr) << "the program's three days show";
  auto first = program->LoyaltySteps.At(0);
  auto second = program->LoyaltySteps.At(1);
  auto third = program->LoyaltySteps.At(2);
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return Marks(*first) == std::pair{true, false} && Marks(*second) == std::pair{true, false};
  }));
  EXPECT_EQ(Marks(*third), (std::pair{false, false})) << "the third day is not met yet";
  EXPECT_FALSE(first->CanClaimAll.Value()) << "the premium track is not bought";

  run.game.ScriptFault("LoyaltyProgram.TakeLoyaltyReward", kPaidLoyaltyFault,
                       "Refused for the test.");
  first->UsualReward->ClaimUsualReward();
  first->UsualReward->ClaimUsualReward();
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return run.logs.CountStartingWith("LoyaltyProgram.TakeLoyaltyReward: ERROR") == 1; }));
  EXPECT_EQ(run.game.Requests("LoyaltyProgram.TakeLoyaltyReward").size(), 1U)
      << "the second tap came while the first take ran";
  // The error line is written before the command's undo runs: wait for the undo.
  EXPECT_TRUE(run.RunFramesUntil([&] { return !Taken(0); }))
      << "the refusal leaves the day as it was";
  EXPECT_TRUE(run.RunFramesUntil([&] { return Marks(*first) == std::pair{true, false}; }));

  ASSERT_TRUE(run.RunFramesUntil([&] {
    if (run.game.Requests("LoyaltyProgram.TakeLoyaltyReward").size() == 1) {
      first->UsualReward->ClaimUsualReward();
    }
    return run.game.Requests("LoyaltyProgram.TakeLoyaltyReward").size() == 2;
  }));
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return run.logs.CountStartingWith("LoyaltyProgram.TakeLoyaltyReward: OK") == 1 && Taken(0) &&
           Marks(*first) == std::pair{false, true};
  }));
  EXPECT_FALSE(first->AllRewardClaimed.Value()) << "the premium track stays untaken";
  EXPECT_EQ(LoyaltyDifference(), "");

  // The take's answer moves the panel on to the second day.
  auto& panel = *program->LoyaltyRewardInfo;
  const std::string secondDay = core::App::Get<core::ILocalization>()->LocalizeFormat(
      LoyaltyProgramRewardInfo::HeaderUsualKey, 2);
  ASSERT_TRUE(run.RunFramesUntil([&] { return panel.Header.Value() == secondDay; }))
      << "the panel shows " << panel.Header.Value().value_or("");
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return panel.CanClaimeReward.Value() && Marks(*second) == std::pair{true, false};
  }));
  panel.ClaimReward();
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return run.logs.CountStartingWith("LoyaltyProgram.TakeLoyaltyReward: OK") == 2 && Taken(1) &&
           Marks(*second) == std::pair{false, true};
  })) << "the panel took the second day";
  EXPECT_FALSE(Taken(2));
  EXPECT_EQ(Marks(*third), (std::pair{false, false}));
  EXPECT_EQ(Marks(*first), (std::pair{false, true}));
  EXPECT_EQ(run.game.Requests("LoyaltyProgram.TakeLoyaltyReward").size(), 3U);
  EXPECT_EQ(LoyaltyDifference(), "");
  program->LoyaltyRewardInfo->Disable();
  program->Disable();
}

TEST_F(PaidLoyaltyE2eTest, ThePremiumTrackBoughtThroughTheStoreTurnsTheRowsToItsMarks) {
  constexpr const char* kProcess = "/billing/editor/process";
  const auto program = ProgramOnTheSecondDay();
  ASSERT_NE(program, nullptr) << "the program's three days show";
  auto first = program->LoyaltySteps.At(0);
  auto second = program->LoyaltySteps.At(1);
  auto third = program->LoyaltySteps.At(2);
  // The first day taken free before the track is bought.
  ASSERT_TRUE(run.RunFramesUntil([&] { return Marks(*first) == std::pair{true, false}; }));
  first->UsualReward->ClaimUsualReward();
  // The client applies the take at once; the server's answer comes after.
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return run.logs.CountStartingWith("LoyaltyProgram.TakeLoyaltyReward: OK") == 1 && Taken(0) &&
           Marks(*first) == std::pair{false, true};
  }));
  EXPECT_EQ(program->Price.Value().value_or(""), "4.99 USD") << "the store's price of the track";
  EXPECT_FALSE(program->IsPremiumProgramActive.Value());
  auto& panel = *program->LoyaltyRewardInfo;
  EXPECT_FALSE(panel.ShowPremiumInClaime.Value());

  // A world that is no development server refuses the development host's purchase: nothing is
  // credited and the screen shows the program as it was.
  run.auth.World().Change([](local_server::World& w) { w.IsDevServer = false; });
  program->BuyPremiumProgram();
  ASSERT_TRUE(run.RunFramesUntil([&] { return billing.Answers(kProcess).size() == 1; }));
  EXPECT_EQ(billing.Answers(kProcess)[0].status, 403);
  ASSERT_TRUE(run.FullRefresh());
  EXPECT_FALSE(Purchased());
  EXPECT_FALSE(KeptPurchased());
  EXPECT_FALSE(program->IsPremiumProgramActive.Value());
  EXPECT_EQ(Marks(*first), (std::pair{false, true}));
  EXPECT_EQ(Marks(*second), (std::pair{true, false}));
  EXPECT_EQ(PremiumMarks(*first), (std::pair{false, false}));
  EXPECT_EQ(PremiumMarks(*second), (std::pair{false, false}));

  // Bought: the credit reaches the client with the server's next whole state.
  run.auth.World().Change([](local_server::World& w) { w.IsDevServer = true; });
  program->BuyPremiumProgram();
  ASSERT_TRUE(run.RunFramesUntil([&] { return billing.Answers(kProcess).size() == 2; }));
  EXPECT_EQ(billing.Answers(kProcess)[1].status, 200) << billing.Answers(kProcess)[1].body;
  EXPECT_TRUE(KeptPurchased());
  for (int tick = 0; tick < 50 && !Purchased(); ++tick) run.Advance(std::chrono::milliseconds(100));
  ASSERT_TRUE(Purchased());
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return program->IsPremiumProgramActive.Value() &&
           PremiumMarks(*first) == std::pair{false, true} &&
           PremiumMarks(*second) == std::pair{true, false};
  })) << "the rows follow the bought track";
  EXPECT_EQ(PremiumMarks(*third), (std::pair{false, false})) << "the third day is not met yet";
  // The free cells leave their marks to the row's.
  EXPECT_EQ(Marks(*first), (std::pair{false, false}));
  EXPECT_EQ(Marks(*second), (std::pair{false, false}));
  // The panel moves back to the current day, now with the premium rewards.
  const std::string secondDay = core::App::Get<core::ILocalization>()->LocalizeFormat(
      LoyaltyProgramRewardInfo::HeaderPremiumKey, 2);
  EXPECT_TRUE(run.RunFramesUntil([&] {
    return panel.Header.Value() == secondDay && panel.ShowPremiumInClaime.Value();
  })) << "the panel shows "
      << panel.Header.Value().value_or("");

  // The second day taken whole from its row.
  second->ClaimPremiumReward();
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return run.logs.CountStartingWith("LoyaltyProgram.TakeLoyaltyReward: OK") == 2 && Taken(1) &&
           PremiumMarks(*second) == std::pair{false, true};
  }));
  EXPECT_EQ(PremiumMarks(*first), (std::pair{false, true}));
  EXPECT_EQ(PremiumMarks(*third), (std::pair{false, false}));
  EXPECT_EQ(LoyaltyDifference(), "");
  program->LoyaltyRewardInfo->Disable();
  program->Disable();
}

}  // namespace
}  // namespace game::test
