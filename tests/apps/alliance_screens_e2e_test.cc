// The alliance window as a new player meets it in the assembled client signed in to the stand-in:
// the form opens at the list with the closed alliance's invitation, the invitation is declined
// on its sub-tab, the list shows Birchwood, Elm Hollow and the full Fir Guard, a search for "birch"
// finds Birchwood alone, and its visit lists its members, the leader first.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/alliances/alliance_common_info_view_model.h"
#include "game/view_models/modules/alliances/alliance_info_view_model.h"
#include "game/view_models/modules/alliances/alliance_invitation_item_view_model.h"
#include "game/view_models/modules/alliances/alliance_invitation_tab_view_model.h"
#include "game/view_models/modules/alliances/alliance_list_item_view_model.h"
#include "game/view_models/modules/alliances/alliance_list_tab_view_model.h"
#include "game/view_models/modules/alliances/form/alliance_form_view_model.h"
#include "game/view_models/modules/alliances/form/alliance_list_view_model.h"
#include "game/view_models/modules/alliances/form/member_item_view_model.h"
#include "game/view_models/modules/alliances/navigation/alliance_form_navigation.h"
#include "game/views/modules/alliances/alliance_form.h"
#include "game/views/modules/alliances/alliance_list_tab_view.h"
#include "platform/engine/game_object.h"
#include "support/signed_in_windows_fixture.h"

namespace game::test {
namespace {

class AllianceScreensE2eTest : public SignedInWindowsFixture {
 protected:
  void SetUp() override {
    for (const char* method :
         {"Alliance.Find", "Alliance.Visit", "Alliance.Get", "Alliance.DeclineInvitation",
          "GetAllianceNotes", "GetUserNotes", "Notes.GetNotes"}) {
      run.game.Route(method);
    }
    SignedInWindowsFixture::SetUp();
  }

  // The list tab's view model while its view is shown; null otherwise.
  static AllianceListViewModel* ListTab(const platform::engine::GameObject& form) {
    const auto view = form.GetComponentInChildren<AllianceListTabView>(true);
    if (!view || !view->Owner().ActiveInHierarchy() || !view->DataContext()) return nullptr;
    return dynamic_cast<AllianceListViewModel*>(view->DataContext()->ViewModel());
  }

  // The row of `list` whose alliance title is `title`; null without one.
  static AllianceListItemViewModel* RowTitled(
      const core::Collection<AllianceListItemViewModel>& list, const std::string& title) {
    for (const auto& row : list) {
      if (row && row->CommonInfo->Title.Value() == title) return row.get();
    }
    return nullptr;
  }

  bool Invited(int64_t allianceId) {
    bool invited = false;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      for (const auto& invitation : user.Alliance()->Invitations()) {
        invited = invited || (invitation && invitation->AllianceId == allianceId);
      }
    });
    return invited;
  }
};

TEST_F(AllianceScreensE2eTest, ANewPlayerDeclinesTheInvitationAndFindsAndVisitsBirchwood) {
  const auto opened = Opened<AllianceForm, AllianceFormViewModel>(
      std::make_shared<AllianceFormNavigation>(), "AllianceForm");
  AllianceFormViewModel* form = opened.second;
  ASSERT_NE(form, nullptr);
  const platform::engine::GameObject& object = *opened.first;
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return form->TabIndex.Value() == static_cast<int32_t>(AllianceFormTabs::List) &&
           form->InvitationCount.Value() == 1;
  })) << Dump(object);
  AllianceListViewModel* list = nullptr;
  ASSERT_TRUE(run.RunFramesUntil([&] { return (list = ListTab(object)) != nullptr; }));

  // The invitations sub-tab shows the closed alliance's invitation; declining it empties both.
  ASSERT_TRUE(run.RunFramesUntil([&] { return list->Tabs.Count() == 2; }));
  list->Tabs.At(1)->OnTabClick();
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return list->SelectedTabIndex.Value() == 1 &&
           list->InvitationTab->AllianceInvitation.Count() == 1;
  }));
  AllianceInvitationItemViewModel& invitation = *list->InvitationTab->AllianceInvitation.At(0);
  EXPECT_EQ(invitation.CommonInfo->Title.Value(), "Elm Hollow");
  EXPECT_EQ(invitation.InviterName.Value(), "Elm");
  invitation.OnDeclineInvitation();
  EXPECT_TRUE(run.RunFramesUntil([&] {
    return !Invited(78) && list->InvitationTab->AllianceInvitation.Count() == 0 &&
           form->InvitationCount.Value() == 0;
  }));

  // The list: Birchwood with places, Elm Hollow and Fir Guard, which has none.
  list->Tabs.At(0)->OnTabClick();
  AllianceListTabViewModel& page = *list->ListTab;
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return RowTitled(page.ListItems, "Birchwood") && RowTitled(page.ListItems, "Elm Hollow") &&
           RowTitled(page.ListItems, "Fir Guard");
  }));
  // Each row refreshes while its view shows it.
  for (const auto& row : page.ListItems) row->Enable();
  EXPECT_TRUE(run.RunFramesUntil(
      [&] { return RowTitled(page.ListItems, "Fir Guard")->IsMembersLimitReach.Value(); }));
  EXPECT_FALSE(RowTitled(page.ListItems, "Birchwood")->IsMembersLimitReach.Value());
  EXPECT_FALSE(RowTitled(page.ListItems, "Elm Hollow")->IsMembersLimitReach.Value());

  // The search matches either name in any case: one row.
  page.AllianceSearchName.Set(std::string("birch"));
  page.FindAlliance();
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return page.ShowSearchItems.Value() && page.SearchListItems.Count() == 1; }));
  AllianceListItemViewModel& found = *page.SearchListItems.At(0);
  found.Enable();
  EXPECT_EQ(found.CommonInfo->Title.Value(), "Birchwood");
  EXPECT_EQ(found.CommonInfo->TitleShort.Value(), "BRW");

  // Its visit: the information, then its members by rank, the leader first.
  found.OnInfoClick();
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return list->ListState.Value() == static_cast<int32_t>(AllianceListState::AllianceInfo);
  }));
  EXPECT_TRUE(list->ShowBackButton.Value());
  // The members button acts once the visit's reply is in.
  ASSERT_TRUE(run.RunFramesUntil([&] { return list->Members.Count() == 2; }));
  list->AllianceInfo->OnShowMembers();
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return list->ListState.Value() == static_cast<int32_t>(AllianceListState::MembersInfo) &&
           list->Members.Count() == 2;
  })) << "state "
      << list->ListState.Value() << ", " << list->Members.Count() << " members";
  EXPECT_EQ(list->Members.At(0)->Name.Value(), "Birch");
  EXPECT_TRUE(list->Members.At(0)->IsMemberLeader.Value());
  EXPECT_EQ(list->Members.At(1)->Name.Value(), "Ash");
  list->OnBackButtonClick();
  list->OnBackButtonClick();
  EXPECT_TRUE(run.RunFramesUntil(
      [&] { return list->ListState.Value() == static_cast<int32_t>(AllianceListState::List); }));
  CloseThrough(*form, object);
}

}  // namespace
}  // namespace game::test
