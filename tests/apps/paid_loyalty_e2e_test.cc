// The paid loyalty program's screen in the assembled client signed in to the stand-in: the first
// day's step taken from its row's cell, refused once by the server first, and the next day's from
// the information panel that shows it after the first take; each row's marks follow
// the model, and the client's loyalty programs agree with the stand-in's.

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include "core/app/app.h"
#include "core/app/localization.h"
#include "game/models/gameplay/ids/loyalty_programs/loyalty_program_type_id.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/loyalty_programs/loyalty_program_view_model.h"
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

  // Each side counts the online seconds at its own last tick.
  std::string LoyaltyDifference() { return run.SectionDifference("lp", {"lp.l.3.o.s"}); }

  // The marks of a row's free reward: whether it may be taken and whether it is taken.
  static std::pair<bool, bool> Marks(const LoyaltyDayStepViewModel& row) {
    return {row.UsualReward->CanClaimeUsual.Value(), row.UsualReward->UsualClaimed.Value()};
  }
};

TEST_F(PaidLoyaltyE2eTest, TheFirstDayIsTakenFromItsCellAndTheNextFromThePanel) {
  // The player has stayed online for the first two days' times.
  KeepPaidOnlineSeconds(run, kPaidSecondDaySeconds);
  ASSERT_TRUE(run.FullRefresh());
  // The program's screen, as the loyalty tab's view makes it.
  auto program = std::make_shared<LoyaltyProgramViewModel>();
  program->Enable();
  // Its information panel, as the panel's view shows it.
  program->LoyaltyRewardInfo->Enable();
  ASSERT_TRUE(run.RunFramesUntil([&] { return program->LoyaltySteps.Count() == 3; }));
  for (int32_t i = 0; i < program->LoyaltySteps.Count(); ++i) {
    program->LoyaltySteps.At(i)->Enable();
  }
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
  EXPECT_FALSE(Taken(0)) << "the refusal leaves the day as it was";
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

}  // namespace
}  // namespace game::test
