// The alliance form and the alliance and chat popups, opened by name through the assembled
// client's window services, signed in to the stand-in: each shipped template carries its window
// component, which makes the window's view model and hands it the opened navigation; the alliance
// form's tab views make their own view models while the form's tab index names their tab.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/chat/chat_room_type.h"
#include "game/models/gameplay/modules/chat/room_id.h"
#include "game/view_models/modules/alliances/form/alliance_form_view_model.h"
#include "game/view_models/modules/alliances/form/alliance_list_view_model.h"
#include "game/view_models/modules/alliances/form/alliance_mission_view_model.h"
#include "game/view_models/modules/alliances/form/members_tab_view_model.h"
#include "game/view_models/modules/alliances/navigation/alliance_form_navigation.h"
#include "game/view_models/modules/popups/alliance_info_edit_popup_view_model.h"
#include "game/view_models/modules/popups/chat_ban_popup_view_model.h"
#include "game/view_models/modules/popups/chat_room_select_popup_view_model.h"
#include "game/view_models/modules/popups/navigation/alliance_info_edit_popup_navigation.h"
#include "game/view_models/modules/popups/navigation/chat_ban_popup_navigation.h"
#include "game/view_models/modules/popups/navigation/chat_room_select_popup_navigation.h"
#include "game/views/modules/alliances/alliance_form.h"
#include "game/views/modules/alliances/alliance_list_tab_view.h"
#include "game/views/modules/alliances/alliance_members_tab_view.h"
#include "game/views/modules/alliances/alliance_mission_tab_view.h"
#include "game/views/modules/popups/alliance_info_edit_popup.h"
#include "game/views/modules/popups/chat_ban_popup.h"
#include "game/views/modules/popups/chat_room_select_popup.h"
#include "platform/engine/game_object.h"
#include "support/signed_in_windows_fixture.h"

namespace game::test {
namespace {

using AllianceWindowsE2eTest = SignedInWindowsFixture;

// The view model of the form's tab view of type TView while that view's object is shown; null
// while it is hidden or holds no view model of type TViewModel.
template <class TView, class TViewModel>
TViewModel* ShownTab(const platform::engine::GameObject& form) {
  // The lookup runs again on each call and nothing is cached, so a caller that polls sees the form
  // as it stands at that moment.
  const auto view = form.GetComponentInChildren<TView>(true);
  // The order matters: the view is tested before its owner is read, and the data context before
  // the next line goes through it. A view that was found but is hidden counts as not shown.
  if (!view || !view->Owner().ActiveInHierarchy() || !view->DataContext()) return nullptr;
  // The cast also gives null when the view model is of another type, so a null result alone does
  // not tell which condition failed.
  return dynamic_cast<TViewModel*>(view->DataContext()->ViewModel());
}

TEST_F(AllianceWindowsE2eTest, TheAllianceFormShowsTheTabItsNavigationNamesAndSwitchesTabs) {
  // The pair holds the window's object first and its view model second; the tab lookups start from
  // the object, the clicks and the closing go through the view model.
  const auto opened = Opened<AllianceForm, AllianceFormViewModel>(
      std::make_shared<AllianceFormNavigation>(static_cast<int32_t>(AllianceFormTabs::List)),
      "AllianceForm");
  AllianceFormViewModel* form = opened.second;
  // A fatal check, because the lines below dereference the view model.
  ASSERT_NE(form, nullptr);
  const platform::engine::GameObject& object = *opened.first;
  EXPECT_EQ(form->TabIndex.Value(), static_cast<int32_t>(AllianceFormTabs::List));
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // argument in two.
  EXPECT_NE((ShownTab<AllianceListTabView, AllianceListViewModel>(object)), nullptr);
  EXPECT_EQ((ShownTab<AllianceMembersTabView, MembersTabViewModel>(object)), nullptr);
  EXPECT_EQ((ShownTab<AllianceMissionTabView, AllianceMissionViewModel>(object)), nullptr);

  form->OnMembersTabClick();
  // The switch may take some frames to reach the view, so the lookup is repeated until it finds
  // the members tab. The check is not fatal: if the wait fails, the form is still closed at the
  // end.
  EXPECT_TRUE(run.RunFramesUntil(
      [&] { return ShownTab<AllianceMembersTabView, MembersTabViewModel>(object) != nullptr; }));
  // Read once, with no further wait: the list must already be hidden when the members tab is first
  // seen.
  EXPECT_EQ((ShownTab<AllianceListTabView, AllianceListViewModel>(object)), nullptr);
  CloseThrough(*form, object);
}

TEST_F(AllianceWindowsE2eTest, TheMissionsTabOpensWithItsView) {
  const auto opened = Opened<AllianceForm, AllianceFormViewModel>(
      std::make_shared<AllianceFormNavigation>(static_cast<int32_t>(AllianceFormTabs::Missions)),
      "AllianceForm");
  ASSERT_NE(opened.second, nullptr);
  // No click and no wait of the test's own comes before this, so the missions view must be shown
  // with its view model by the time the opening returns.
  EXPECT_NE((ShownTab<AllianceMissionTabView, AllianceMissionViewModel>(*opened.first)), nullptr);
  EXPECT_EQ((ShownTab<AllianceListTabView, AllianceListViewModel>(*opened.first)), nullptr);
  CloseThrough(*opened.second, *opened.first);
}

// The popups share one sign-in and open one after another, each closed before the next. A failed
// fatal check returns from the whole test, so the popups after it are not tried.
TEST_F(AllianceWindowsE2eTest, EachPopupBindsItsViewModelToItsNavigation) {
  {
    // The trace lasts until the end of its block, so a failure message names only the popup being
    // tested.
    SCOPED_TRACE("AllianceInfoEditPopup");
    const auto opened = Opened<AllianceInfoEditPopup, AllianceInfoEditPopupViewModel>(
        std::make_shared<AllianceInfoEditPopupNavigation>("Our hall", 0, 1),
        "AllianceInfoEditPopup");
    ASSERT_NE(opened.second, nullptr);
    CloseThrough(*opened.second, *opened.first);
  }
  {
    SCOPED_TRACE("ChatBanPopup");
    UserNote note;
    note.Id = 42;
    note.Name = "Talker";
    // The window's type, its view model's type and the template's name must belong together; a
    // mismatch in the view model should show as a null second member.
    const auto opened = Opened<ChatBanPopup, ChatBanPopupViewModel>(
        std::make_shared<ChatBanPopupNavigation>(note), "ChatBanPopup");
    ASSERT_NE(opened.second, nullptr);
    CloseThrough(*opened.second, *opened.first);
  }
  {
    SCOPED_TRACE("ChatRoomSelectPopup");
    const auto opened = Opened<ChatRoomSelectPopup, ChatRoomSelectPopupViewModel>(
        std::make_shared<ChatRoomSelectPopupNavigation>(RoomId{0, ChatRoomType::en_US}),
        "ChatRoomSelectPopup");
    ASSERT_NE(opened.second, nullptr);
    CloseThrough(*opened.second, *opened.first);
  }
}

}  // namespace
}  // namespace game::test
