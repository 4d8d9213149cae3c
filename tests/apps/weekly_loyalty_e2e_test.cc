// The weekly loyalty program in the assembled client signed in to the stand-in, through the
// loyalty popup's weekly view: the played day claimed from its row, refused once by the server
// first, and the featured day claimed from its panel once the week has counted its days; after
// each the client's loyalty programs agree with the stand-in's.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "game/models/gameplay/ids/loyalty_programs/loyalty_program_type_id.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/loyalty_programs/loyalty_program_popup_navigation.h"
#include "game/views/modules/loyalty_programs/loyalty_program_popup.h"
#include "game/views/modules/loyalty_programs/weekly_loyalty_program_view.h"
#include "support/signed_in_windows_fixture.h"
#include "support/stand_in_goals.h"

namespace game::test {
namespace {

constexpr int32_t kWeeklyLoyaltyFault = 8;
// A step's state that may be claimed, and a claimed one.
constexpr int32_t kWeeklyLoyaltyCanClaim = 1;
constexpr int32_t kWeeklyLoyaltyClaimed = 2;
// The featured day of the first week: day 3, step 2.
constexpr int32_t kWeeklyLoyaltyFeaturedStep = 2;

class WeeklyLoyaltyE2eTest : public SignedInWindowsFixture {
 protected:
  void SetUp() override {
    run.game.Route("LoyaltyProgram.ClaimLoyaltyReward");
    SignedInWindowsFixture::SetUp();
  }

  bool Claimed(int32_t step) {
    bool claimed = false;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const auto program = user.LoyaltyPrograms()->One(LoyaltyProgramTypeId::Weekly);
      claimed = program && program->Iteration && program->Iteration->IsClaimed(step);
    });
    return claimed;
  }

  // The paid program's online seconds are counted by each side at its own last tick.
  std::string LoyaltyDifference() { return run.SectionDifference("lp", {"lp.l.3.o.s"}); }

  // The weekly view's view model inside the open popup; null while it is not shown.
  static WeeklyLoyaltyProgramViewModel* Weekly(const platform::engine::GameObject& popup) {
    const auto view = popup.GetComponentInChildren<WeeklyLoyaltyProgramView>(true);
    if (!view || !view->Owner().ActiveInHierarchy() || !view->DataContext()) return nullptr;
    return dynamic_cast<WeeklyLoyaltyProgramViewModel*>(view->DataContext()->ViewModel());
  }
};

TEST_F(WeeklyLoyaltyE2eTest, TheDayIsClaimedFromItsRowAndTheFeaturedDayFromItsPanel) {
  const auto opened = Opened<LoyaltyProgramPopup, LoyaltyProgramPopupViewModel>(
      std::make_shared<LoyaltyProgramPopupNavigation>(), "LoyaltyProgramPopup");
  ASSERT_NE(opened.second, nullptr);
  WeeklyLoyaltyProgramViewModel* weekly = nullptr;
  ASSERT_TRUE(run.RunFramesUntil([&] {
    weekly = Weekly(*opened.first);
    return weekly && weekly->Steps.Count() == 7;
  }));
  // Each row's view shows it.
  for (int32_t i = 0; i < weekly->Steps.Count(); ++i) weekly->Steps.At(i)->Enable();
  auto day = weekly->Steps.At(0);
  ASSERT_TRUE(run.RunFramesUntil([&] { return day->StateId.Value() == kWeeklyLoyaltyCanClaim; }));

  run.game.ScriptFault("LoyaltyProgram.ClaimLoyaltyReward", kWeeklyLoyaltyFault,
                       "Refused for the test.");
  day->Claim();
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return run.logs.CountStartingWith("LoyaltyProgram.ClaimLoyaltyReward: ERROR") == 1; }));
  // The error line is written before the command's undo runs: wait for the undo.
  EXPECT_TRUE(run.RunFramesUntil([&] { return !Claimed(0); }))
      << "the refusal leaves the day as it was";
  EXPECT_EQ(day->StateId.Value(), kWeeklyLoyaltyCanClaim);
  ASSERT_TRUE(run.RunFramesUntil([&] {
    if (run.game.Requests("LoyaltyProgram.ClaimLoyaltyReward").size() == 1) day->Claim();
    return run.game.Requests("LoyaltyProgram.ClaimLoyaltyReward").size() == 2;
  }));
  EXPECT_TRUE(run.RunFramesUntil(
      [&] { return Claimed(0) && day->StateId.Value() == kWeeklyLoyaltyClaimed; }));
  EXPECT_EQ(LoyaltyDifference(), "");
  EXPECT_FALSE(weekly->FeaturedDay->RewardAvailable.Value()) << "one day of three counted";

  // The week has counted the featured day's days (the player came back on two more days).
  KeepWeeklyDaysCounted(run, 3);
  ASSERT_TRUE(run.FullRefresh());
  ASSERT_TRUE(run.RunFramesUntil([&] { return weekly->FeaturedDay->RewardAvailable.Value(); }));
  weekly->FeaturedDay->Claim();
  EXPECT_TRUE(run.RunFramesUntil([&] { return Claimed(kWeeklyLoyaltyFeaturedStep); }));
  EXPECT_TRUE(run.RunFramesUntil([&] {
    return weekly->Steps.At(kWeeklyLoyaltyFeaturedStep)->StateId.Value() == kWeeklyLoyaltyClaimed;
  }));
  EXPECT_FALSE(Claimed(1)) << "the featured claim takes its own day alone";
  EXPECT_EQ(run.game.Requests("LoyaltyProgram.ClaimLoyaltyReward").size(), 3U);
  EXPECT_EQ(LoyaltyDifference(), "");
  CloseThrough(*opened.second, *opened.first);
}

}  // namespace
}  // namespace game::test
