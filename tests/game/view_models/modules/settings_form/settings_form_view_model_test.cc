/*
 * Exercises the settings form over a signed-in new player: which tab opens, how the unread count
 * follows the news, when leaving asks a question, and whether a closed form is released. The
 * fixture puts recorders in place of the window and analytics services, and the tests call the
 * form's handlers directly and read the results from the form and the recorders. Window requests
 * and refreshes do not show up at once. PumpMainThread lets the window recorders catch up and
 * Frame lets a queued refresh run, so each expectation has to follow the matching call.
 */
#include "game/view_models/modules/settings_form/settings_form_view_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/models/analytics/firebase_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/game_settings/game_settings_wrapper.h"
#include "game/models/gameplay/modules/news/news_data.h"
#include "game/models/gameplay/modules/news/news_wrapper.h"
#include "game/models/gameplay/modules/news/user_news_data.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/login/local_game_settings_wrapper.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "support/player_world_data.h"
#include "support/recording_firebase_service.h"
#include "support/scoped_service.h"
#include "support/view_models/recording_window_service.h"
#include "support/view_models/sector_cmd_fixture.h"
#include "support/view_models/settings_form_services.h"

namespace game {
namespace {

using Kind = core::test::RecordingWindowService::Kind;

// The id is what ties an item to `UnreadIds` and to MarkAsRead, so it must be unique within a
// test.
std::shared_ptr<NewsDto> FormNewsItem(int32_t id) {
  auto item = std::make_shared<NewsDto>();
  item->Id = id;
  item->Type = NewsType::News;
  return item;
}

// The form over the new player with three news items, two unread, each tab's services in place.
class SettingsFormViewModelTest : public test::SectorCmdFixture {
 protected:
  void SetUp() override {
    SectorCmdFixture::SetUp();
    auto data = test::NewPlayerWorldData();
    data->NewsData = std::make_shared<UserNewsData>();
    // Item 3 is served but not listed here, so a count of 2 proves that unread items are counted
    // and not all three.
    data->NewsData->UnreadIds = {1, 2};
    Edit([&](CompositeModel& model) {
      SignInResult result;
      result.User.UserId = test::kPlayerWorldUserId;
      result.User.GameData = data;
      result.NewsData = NewsData{
          std::vector<std::shared_ptr<NewsDto>>{FormNewsItem(1), FormNewsItem(2), FormNewsItem(3)}};
      // The user has to be set before the lines below, which read the stored switches back from
      // that same user.
      model.SetUser(SpUserWrapper::Create(model, result));
      // The device's switches as the account stores them, so that nothing counts as an edit.
      const GameSettingsWrapper& stored = *model.User().Settings();
      model.LocalGameSettings().SetMusicEnabled(stored.RawMusicEnabled());
      model.LocalGameSettings().SetSoundEnabled(stored.RawSoundEnabled());
    });
    Frame();
  }
  // A test may have disabled the form or dropped it already, so both cases are checked. The form
  // goes first, while the window recorders and the fixture's services are still there for it.
  void TearDown() override {
    if (form && form->Enabled()) form->Disable();
    forms->Shutdown();
    popups->Shutdown();
    SectorCmdFixture::TearDown();
  }

  // The navigation is opened and pumped first, so the form's request is already in the chain when
  // the view model is enabled. The view model is built and enabled by hand, so a test that closes
  // the form must also disable it itself.
  void Open(SettingsTabs tab) {
    navigation = std::make_shared<SettingsFormNavigation>(tab);
    navigation->Open();
    PumpMainThread();
    form = std::make_shared<SettingsFormViewModel>();
    form->SetNavigation(navigation);
    form->Enable();
    Frame();
  }
  std::vector<std::string> OpenForms() const {
    std::vector<std::string> names;
    for (const auto& request : forms->Chain()) names.push_back(request->Name());
    return names;
  }
  // Null means either that no popup is open or that the top one is not an alert, so tests use it
  // to check for both the presence and the absence of the question.
  std::shared_ptr<AlertPopupNavigation> TopAlert() const {
    const auto current = popups->Current();
    return current ? std::dynamic_pointer_cast<AlertPopupNavigation>(current->Navigation())
                   : nullptr;
  }

  std::shared_ptr<SettingsFormNavigation> navigation;
  std::shared_ptr<SettingsFormViewModel> form;
  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(Kind::Form, mainThreadEvents);
  std::shared_ptr<core::test::RecordingWindowService> popups =
      std::make_shared<core::test::RecordingWindowService>(Kind::Popup, mainThreadEvents);
  std::shared_ptr<test_support::RecordingFirebaseService> analytics =
      std::make_shared<test_support::RecordingFirebaseService>();

 private:
  template <class T>
  using Slot = core::test::ScopedService<T>;
  // Members are built in declaration order, so the slots must stay below the recorders they are
  // given. Placed above, they would read pointers that are not constructed yet.
  Slot<ICorrectableTimeService> _correctableSlot{clock};
  Slot<core::IFormService> _formsSlot{forms};
  Slot<core::IPopupService> _popupsSlot{popups};
  Slot<core::IFirebaseService> _analyticsSlot{analytics};
  test::SettingsFormServices _tabServices;
};

TEST_F(SettingsFormViewModelTest, OpensAtItsTabWithTheUnreadNewsOnTheNewsButton) {
  Open(SettingsTabs::News);
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Error, "Refresh error"));
  EXPECT_EQ(form->TabIndex.Value(), static_cast<int32_t>(SettingsTabs::News));
  EXPECT_TRUE(form->NewsTab->Selected());
  EXPECT_EQ(form->NewsTab->Count.Value(), 2);
  EXPECT_EQ(form->ProfileTab->Count.Value(), 0);
  EXPECT_EQ(form->EffectTab->Count.Value(), 0);
  std::vector<std::string> tabs;  // the screens logged for tabs, the form's own left out
  for (const auto& screen : analytics->Screens()) {
    if (screen != "SettingsForm") tabs.push_back(screen);
  }
  // Calling front() on an empty vector is undefined, so the test has to stop here if no tab was
  // logged.
  ASSERT_FALSE(tabs.empty());
  EXPECT_EQ(tabs.front(), "News");

  // Reading a news item refreshes the form through the news' change.
  Edit([](CompositeModel& model) { model.User().News()->MarkAsRead(1); });
  Frame();
  // Of the unread ids 1 and 2 only 2 is left.
  EXPECT_EQ(form->NewsTab->Count.Value(), 1);

  // The crafting panel's button is the form's while it is enabled.
  EXPECT_TRUE(form->InfoTabViewModel->Crafting->OnCraftMenuClick);
  form->Disable();
  EXPECT_FALSE(form->InfoTabViewModel->Crafting->OnCraftMenuClick);
}

TEST_F(SettingsFormViewModelTest, AnotherTabSwitchesWithOneRefreshTheOpenOneOnlyLogsAgain) {
  Open(SettingsTabs::Effects);
  const size_t before = analytics->Screens().size();
  form->ProfileTab->OnTabClick();
  EXPECT_FALSE(form->EffectTab->Selected());
  EXPECT_TRUE(form->ProfileTab->Selected());
  EXPECT_EQ(form->TabIndex.Value(), static_cast<int32_t>(SettingsTabs::Profile));
  // The first frame runs the queued refresh. The second would reveal a refresh that queues another
  // one, as the screen count would then grow past the two expected.
  Frame();
  Frame();
  // The click and the one refresh it queued, which opens the same tab again.
  EXPECT_EQ(analytics->Screens().size(), before + 2);
  form->ProfileTab->OnTabClick();
  Frame();
  // The click on the open tab adds one screen and the frame after it none. With 2 screens at the
  // start the total goes to 4 after the switch and to 5 here.
  EXPECT_EQ(analytics->Screens().size(), before + 3);
  EXPECT_EQ(analytics->Screens().back(), "Profile");

  // A tab id no tab has opens the Effects tab.
  form->OnTabChange(std::make_shared<TabButtonViewModel>(9, nullptr));
  // Profile was open before, so landing on Effects shows a real fallback and not a click that was
  // ignored.
  EXPECT_EQ(form->SelectedTab(), SettingsTabs::Effects);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Unknown settings tab 9"));
}

TEST_F(SettingsFormViewModelTest, LeavingWithAnUnsavedEditAsksFirst) {
  Open(SettingsTabs::Settings);
  ASSERT_EQ(OpenForms(), std::vector<std::string>{"SettingsForm"});

  // An edit undone again leaves at once.
  form->SettingsInfo->Blood->OnSwitch();
  form->SettingsInfo->Blood->OnSwitch();
  form->OnBankOpenClick();
  PumpMainThread();
  EXPECT_FALSE(TopAlert());
  EXPECT_EQ(OpenForms().size(), 2u) << "the bank opened at once";

  // A single switch leaves the value different from the stored one, and it stays so for both
  // attempts to leave below.
  form->SettingsInfo->Blood->OnSwitch();
  form->Close();
  PumpMainThread();
  const auto alert = TopAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->Buttons, DialogButton::Ok | DialogButton::Cancel);
  alert->Click(DialogButton::Cancel);
  PumpMainThread();
  // The two are the settings form and the bank opened earlier. A form that had closed despite
  // Cancel would leave one.
  EXPECT_EQ(OpenForms().size(), 2u) << "Cancel keeps the form";

  // The edit survived the Cancel, so another way out has to ask again.
  form->OnCraftClick();
  PumpMainThread();
  const auto craftAlert = TopAlert();
  ASSERT_TRUE(craftAlert);
  craftAlert->Click(DialogButton::Ok);
  PumpMainThread();
  const auto names = OpenForms();
  EXPECT_NE(std::find(names.begin(), names.end(), "MainActivityForm"), names.end());
}

TEST_F(SettingsFormViewModelTest, AClosedAndDroppedFormLeavesNoViewModelAlive) {
  Open(SettingsTabs::News);
  ASSERT_GT(form->News->NewsCollection.Count(), 0);
  form->EffectTab->OnTabClick();
  Frame();
  // Weak pointers to `const void` let view models of different types share one list without
  // keeping them alive. The index printed on failure is the position in this list.
  const std::vector<std::weak_ptr<const void>> held = {
      form,
      form->HeroTabViewModel,
      form->InfoTabViewModel,
      form->InfoTabViewModel->Crafting,
      form->SettingsInfo,
      form->SettingsInfo->Facebook,
      form->HelpInfo,
      form->News,
      form->News->NewsCollection.At(0),
      form->AboutTab,
      form->NewsTab,
  };
  form->Close();
  PumpMainThread();
  // Close only deals with the window request here, and the enabling was done by hand in Open, so
  // the disabling is too. The references are dropped afterwards, and the last frame lets queued
  // work that may still hold one run out.
  form->Disable();
  Frame();
  form.reset();
  navigation.reset();
  Frame();
  // One that is still alive points to a cycle or a subscription that outlived the form.
  for (size_t i = 0; i < held.size(); ++i) EXPECT_TRUE(held[i].expired()) << "view model " << i;
}

}  // namespace
}  // namespace game
