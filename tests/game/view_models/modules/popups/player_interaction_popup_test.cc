/*
 * Drives the player card's view model through the fixture: a test changes the player, camp, raids
 * or alliance data, calls Show, and then reads the observable values or clicks. Clicks take effect
 * through queued work, so the tests call Drain before they look at forms, alerts, closed
 * navigations or sent commands. The view model lives through a whole test, and a second Show has
 * to be preceded by Disable. Show without an argument opens the card on the player whose id is
 * kMira, seen as 42 in the sent commands.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/view_models/player_interaction_popup_fixture.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(PlayerInteractionPopupTest, TheCardOfTheViewingPlayerOnlySaysSo) {
  Show(7);
  EXPECT_EQ(TopPopup(), "PlayerInteractionPopup");
  // For the viewer's own id only the flag is set. Name and Title stay nullopt, which differs from
  // an empty text, and no requirement rows are built.
  EXPECT_TRUE(viewModel->IsMyAvatar.Value());
  EXPECT_EQ(viewModel->Name.Value(), std::nullopt);
  EXPECT_EQ(viewModel->Title.Value(), std::nullopt);
  EXPECT_FALSE(viewModel->ShowAllianceInvitation.Value());
  EXPECT_EQ(viewModel->Requirements.Count(), 0);
}

TEST_F(PlayerInteractionPopupTest, TheCardShowsTheOtherPlayerAndTheirAlliance) {
  mira.AllianceId = 900;
  AllianceNote other;
  other.Id = 900;
  other.ShortName = "WLF";
  other.Logo = std::make_shared<AllianceLogo>(AllianceLogo{5, 6, 7, 8});
  // The card finds the alliance through this cache by the id the player carries, so the key and
  // mira.AllianceId must both be 900.
  model->notes.notes[900] = other;
  Show();
  EXPECT_FALSE(viewModel->IsMyAvatar.Value());
  EXPECT_EQ(viewModel->Title.Value(), "Player");
  EXPECT_EQ(viewModel->Description.Value(), "Level 21");
  EXPECT_EQ(viewModel->Icon.Value(), 0);
  EXPECT_EQ(viewModel->Name.Value(), "Mira");
  EXPECT_EQ(viewModel->Level.Value(), 21);
  EXPECT_EQ(viewModel->Avatar->AvatarIconIndex.Value(), 1003);
  EXPECT_EQ(viewModel->RatingsPlaces->ShownUserId(), kMira);
  EXPECT_EQ(viewModel->Defense->DevelopmentTypeId.Value(), 2);
  EXPECT_EQ(viewModel->Defense->Level.Value(), 4);
  EXPECT_EQ(viewModel->Development->DevelopmentTypeId.Value(), 1);
  EXPECT_EQ(viewModel->Development->Level.Value(), 6);
  EXPECT_EQ(viewModel->AllianceAbbr.Value(), "WLF");
  // The logo was built from {5, 6, 7, 8}: its first number arrives as the back index and its last
  // as the symbol colour.
  EXPECT_EQ(viewModel->UserAllianceLogo->LogoBackIndex.Value(), 5);
  EXPECT_EQ(viewModel->UserAllianceLogo->LogoSymbolColor.Value(), 8);
  EXPECT_EQ(viewModel->Raid->TargetUserNote()->Id, kMira);
  EXPECT_EQ(InviteControls(), "hidden") << "a player in an alliance is not invited";

  // Opened again on a player whose alliance is not cached: no short name, the logo stays.
  model->notes.notes.erase(900);
  // An enabled view model has to be disabled first, so that Show enables it again and reads the
  // changed cache.
  viewModel->Disable();
  Show();
  EXPECT_EQ(viewModel->AllianceAbbr.Value(), "");
  // Still the 5 from the first opening: a missing note empties the short name but writes nothing
  // to the logo.
  EXPECT_EQ(viewModel->UserAllianceLogo->LogoBackIndex.Value(), 5);
}

TEST_F(PlayerInteractionPopupTest, TheRowsAreTheBuildingsTheCampLacks) {
  struct Case {
    const char* name;
    std::vector<int32_t> camp;
    bool raids;
    std::vector<std::string> rows;
  };
  const std::string clan = "[l10n:map/player-interaction-popup/clan#description]";
  const std::string chat = "[l10n:map/player-interaction-popup/chat#description]";
  const std::string thief = "[l10n:map/player-interaction-popup/thiefs-table#description]";
  // A row appears for a building whose id is absent from the camp. With 700030 built the House
  // colours row goes; the Thief's table row also needs raids on, so the same camp gives two rows
  // with raids and one without.
  const Case cases[] = {
      {"house colours built, raids on",
       {700030},
       true,
       {"Mews: " + chat, "Thief's table: " + thief}},
      {"house colours built, raids off", {700030}, false, {"Mews: " + chat}},
      {"nothing built, raids on",
       {},
       true,
       {"House colours: " + clan, "Mews: " + chat, "Thief's table: " + thief}},
      {"everything built", {700028, 700064, 700030}, true, {}},
  };
  for (const Case& c : cases) {
    SetCamp(c.camp);
    SetRaids(c.raids);
    // The first pass starts with a view model that was never enabled, hence the check.
    if (viewModel->Enabled()) viewModel->Disable();
    Show();
    EXPECT_EQ(Rows(), c.rows) << c.name;
  }
}

TEST_F(PlayerInteractionPopupTest, ARowsClickOpensTheCraftTabAndClosesTheCard) {
  SetRaids(false);
  auto navigation = Show();
  // With raids off the fixture's starting camp leaves a single row. The assert stops the test
  // before At(0) could reach into an empty list.
  ASSERT_EQ(viewModel->Requirements.Count(), 1);
  viewModel->Requirements.At(0)->OnButtonClick();
  Drain();
  EXPECT_TRUE(navigation->IsClosed());
  ASSERT_NE(forms->Current(), nullptr);
  EXPECT_EQ(forms->Current()->Name(), "MainActivityForm");
}

TEST_F(PlayerInteractionPopupTest, OnlyTheLeaderInvitesPlayersAboveTheRequiredLevel) {
  struct Case {
    const char* name;
    AllianceMemberRankId rank;
    int32_t level;
    bool invited;
    const char* controls;
  };
  // The level must be strictly above the required 20: 21 passes and 20 hides the controls. An open
  // invitation swaps the last two flags, from "1 1 0" to "1 0 1", so inviting and withdrawing are
  // not offered together.
  const Case cases[] = {
      {"leader, one level above", AllianceMemberRankId::Leader, 21, false, "1 1 0"},
      {"leader, at the required level", AllianceMemberRankId::Leader, 20, false, "hidden"},
      {"member", AllianceMemberRankId::Member, 21, false, "hidden"},
      {"leader, invitation open", AllianceMemberRankId::Leader, 21, true, "1 0 1"},
  };
  for (const Case& c : cases) {
    data->AllianceData->RankId = c.rank;
    mira.Level = c.level;
    // Drops what an earlier case left, so that only a case with `invited` set has an open
    // invitation.
    model->alliance->Data()->MembershipData->Invitations.reset();
    if (c.invited) Invite(kMira);
    if (viewModel->Enabled()) viewModel->Disable();
    Show();
    EXPECT_EQ(InviteControls(), c.controls) << c.name;
  }
  // The last case left the card enabled for a leader. AllianceLogo is filled here although the
  // shown player has no alliance; that player's own logo goes to UserAllianceLogo.
  EXPECT_EQ(viewModel->AllianceLogo->LogoBackIndex.Value(), 1);
  EXPECT_EQ(viewModel->AllianceLogo->LogoSymbolColor.Value(), 4);
}

TEST_F(PlayerInteractionPopupTest, InvitingAtALimitShowsItsAlertAndSendsNothing) {
  struct Case {
    const char* name;
    bool membersFull;
    int invitations;
    const char* title;
  };
  // The members limit is tested first, so with both reached its alert wins. The invitation limit
  // holds at two and beyond it, as the case with three shows.
  const Case cases[] = {
      {"both limits", true, 2, "[l10n:alliance-alert/members-limit#title]"},
      {"members limit", true, 0, "[l10n:alliance-alert/members-limit#title]"},
      {"invitation limit", false, 2, "[l10n:alliance-alert/invitation-limit#title]"},
      {"over the invitation limit", false, 3, "[l10n:alliance-alert/invitation-limit#title]"},
  };
  for (const Case& c : cases) {
    // A limit of 0 makes the alliance full whatever its member count, while 10 leaves room.
    model->alliance->Membership().Members().SetLimit(c.membersFull ? 0 : 10);
    model->alliance->Data()->MembershipData->Invitations.reset();
    for (int i = 0; i < c.invitations; ++i) {
      // Ids from 100 up differ from the shown player's 42, so these fill the quota without making
      // the shown player an invited one.
      Invite(100 + i);
    }
    if (viewModel->Enabled()) viewModel->Disable();
    auto navigation = Show();
    viewModel->OnInviteClick();
    Drain();
    EXPECT_TRUE(navigation->IsClosed()) << c.name;
    auto alert = Alert();
    ASSERT_NE(alert, nullptr) << c.name;
    EXPECT_EQ(alert->Title, c.title) << c.name;
    const std::string text = c.membersFull ? "[l10n:alliance-alert/members-limit#description]"
                                           : "[l10n:alliance-alert/invitation-limit#description]";
    EXPECT_EQ(alert->Description, text) << c.name;
    EXPECT_EQ(alert->Buttons, DialogButton::Ok) << c.name;
    // The alert is closed before the next case, which must find its own alert and not this one.
    alert->Close();
    Drain();
  }
  // Checked once after the loop, so it covers the clicks of all the cases.
  EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(PlayerInteractionPopupTest, InvitingAndWithdrawingSendTheirCommandsAndCloseTheCard) {
  auto navigation = Show();
  viewModel->OnInviteClick();
  Drain();
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_EQ(TopPopup(), "");
  EXPECT_THAT(Sent(), ElementsAre("Alliance.AddInvitation 42"));

  // The invitation is put into the data by hand, because the server's answer to the first command
  // is only given further down. Without it the card would have nothing to withdraw.
  Invite(kMira);
  viewModel->Disable();
  navigation = Show();
  viewModel->OnCancelInviteClick();
  Drain();
  EXPECT_TRUE(navigation->IsClosed());
  // Sent keeps the earlier command, so the withdrawal is the second entry.
  EXPECT_THAT(Sent(), ElementsAre("Alliance.AddInvitation 42", "Alliance.CancelInvitation 42"));

  // The server's answers queue the alliance's notices.
  AllianceResponseDto<AddAllianceInvitationOut> invited;
  invited.Value.Invitation = std::make_shared<AllianceInvitation>();
  invited.Value.Invitation->UserId = 42;
  // Ok delivers the answer and Finished ends the request. The add is answered before the cancel,
  // which fixes the order of the notices below.
  addNetworks.back()->Ok(std::make_shared<AddInvitationOutput>(invited));
  addNetworks.back()->Finished();
  cancelNetworks.back()->Ok(std::make_shared<CancelInvitationOutput>(AllianceResponseDto<>()));
  cancelNetworks.back()->Finished();
  Drain();
  EXPECT_EQ(Failure(), "failures: 0");
  std::vector<std::string> notices;
  // Dequeue returns null once the queue is empty, which ends the loop. A notice of another type
  // would be skipped and not counted.
  while (const auto notice = std::as_const(*user).Notifications()->Dequeue()) {
    if (std::dynamic_pointer_cast<const AllianceInvitationSentNotification>(notice)) {
      notices.push_back("sent");
    } else if (std::dynamic_pointer_cast<const AllianceInvitationDeleteNotification>(notice)) {
      notices.push_back("deleted");
    }
  }
  EXPECT_THAT(notices, ElementsAre("sent", "deleted"));
}

}  // namespace
}  // namespace game::test
