// The raid report of the assembled client signed in to the stand-in, pressed as the player
// presses it: its restore road into the bank's hospital, and its revenge, which opens the
// attacker's card and raids Ash through the PvP prompt. The server refuses the report's reading
// once on each road: the report stays unread on both sides and shows as it was, with one error
// logged; the same presses then read it.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/view_models/modules/bank/bank_form_view_model.h"
#include "game/view_models/modules/popups/player_interaction_popup_view_model.h"
#include "game/view_models/modules/raids/navigation/raid_report_popup_navigation.h"
#include "game/view_models/modules/raids/raid_report_view_model.h"
#include "game/view_models/modules/raids/raid_view_model.h"
#include "game/views/modules/bank/bank_form.h"
#include "game/views/modules/popups/player_interaction_popup.h"
#include "game/views/modules/raids/raid_report_popup.h"
#include "support/raid_journey.h"
#include "support/raid_roads_fixture.h"

namespace game::test {
namespace {

class RaidReportRoadsE2eTest : public RaidRoadsFixture {
 protected:
  // The report opened by its navigation, its attacker shown.
  ShownWindow<RaidReportViewModel> OpenReport() {
    auto report = Opened<RaidReportPopup, RaidReportViewModel>(
        std::make_shared<RaidReportPopupNavigation>(), "RaidReportPopup");
    if (report.second) {
      EXPECT_TRUE(run.RunFramesUntil([&] { return !RaidRoadsText(report.second->Name).empty(); }))
          << "the attacker is named";
    }
    return report;
  }
};

TEST_F(RaidReportRoadsE2eTest, TheReportsRestoreRoadIsRefusedOnceThenReadsTheReport) {
  auto report = OpenReport();
  ASSERT_NE(report.second, nullptr);
  const std::string attacker = RaidRoadsText(report.second->Name);
  const int32_t stolen = report.second->Stolen.Count();
  ASSERT_GT(stolen, 0);
  const std::string kept = KeptRaids(run);

  RefuseNext("Raids.ReadReport");
  report.second->OnRestoreClick();
  auto bank = ShownAs<BankForm, BankFormViewModel>("BankForm");
  ASSERT_NE(bank.second, nullptr);
  EXPECT_TRUE(run.RunFramesUntil([&] {
    return bank.second->TabIndex.Value() == static_cast<int32_t>(BankTab::Hospital);
  })) << "the bank opens at its hospital";
  EXPECT_TRUE(run.RunFramesUntil([&] { return !report.first->ActiveSelf(); }));
  ASSERT_TRUE(RefusedOnce("Raids.ReadReport"));
  EXPECT_TRUE(run.RunFramesUntil([&] { return ReportUnread(); }))
      << "the refused reading leaves the report unread";
  EXPECT_EQ(KeptRaids(run), kept);
  ExpectAgreement("the reading refused");
  CloseThrough(*bank.second, *bank.first);

  // The report still shows as it was, and its road goes through.
  report = OpenReport();
  ASSERT_NE(report.second, nullptr);
  EXPECT_EQ(RaidRoadsText(report.second->Name), attacker);
  EXPECT_EQ(report.second->Stolen.Count(), stolen);
  report.second->OnRestoreClick();
  bank = ShownAs<BankForm, BankFormViewModel>("BankForm");
  ASSERT_NE(bank.second, nullptr);
  ASSERT_TRUE(LoggedOnce("Raids.ReadReport", "OK"));
  EXPECT_FALSE(ReportUnread());
  EXPECT_FALSE(KeptRaidReport(run));
  ExpectAgreement("the report read");
  CloseThrough(*bank.second, *bank.first);
}

TEST_F(RaidReportRoadsE2eTest, TheReportsRevengeIsRefusedOnceThenRaidsTheAttacker) {
  ASSERT_EQ(LeaveCurrentScene(run).ok, 1);
  auto report = OpenReport();
  ASSERT_NE(report.second, nullptr);
  const std::string kept = KeptRaids(run);

  RefuseNext("Raids.ReadReport");
  report.second->OnRaidClick();
  auto card =
      ShownAs<PlayerInteractionPopup, PlayerInteractionPopupViewModel>("PlayerInteractionPopup");
  ASSERT_NE(card.second, nullptr);
  EXPECT_EQ(card.second->Raid->TargetUserNote() ? card.second->Raid->TargetUserNote()->Id : 0,
            kRaidRoadsAsh)
      << "the revenge opens the attacker's card";
  EXPECT_FALSE(report.first->ActiveSelf());
  ASSERT_TRUE(RefusedOnce("Raids.ReadReport"));
  EXPECT_TRUE(run.RunFramesUntil([&] { return ReportUnread(); }));
  EXPECT_EQ(KeptRaids(run), kept);
  ExpectAgreement("the reading refused");
  CloseThrough(*card.second, *card.first);

  report = OpenReport();
  ASSERT_NE(report.second, nullptr);
  report.second->OnRaidClick();
  card = ShownAs<PlayerInteractionPopup, PlayerInteractionPopupViewModel>("PlayerInteractionPopup");
  ASSERT_NE(card.second, nullptr);
  ASSERT_TRUE(LoggedOnce("Raids.ReadReport", "OK"));
  EXPECT_FALSE(ReportUnread());
  ReadyToRaid(*card.second->Raid);
  RaidThroughThePrompt(*card.second->Raid);
  ASSERT_TRUE(LoggedOnce("Raids.RaidUser", "OK"));
  EXPECT_TRUE(Hides(card.first));
  EXPECT_TRUE(Raiding());
  EXPECT_EQ(KeptRaidDefender(run), kRaidRoadsAsh);
  EXPECT_FALSE(KeptRaidReport(run));
  ExpectRaidAgreement("the revenge's raid");
}

}  // namespace
}  // namespace game::test
