/*
 * Checks the popup in which a player picks between the current account and the one bound to a
 * Facebook login. Open builds a navigation with login data, an optional note and a status
 * callback, then hands it to an enabled view model. Clicks on the two cards set the selection and
 * OnApplyClick acts on it. Results are read from recording services: restart requests, open
 * popups, log lines and the statusUpdates counter.
 */
#include "game/view_models/modules/account_links/facebook_login_popup_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/login/auth_data.h"
#include "logging/log.h"
#include "support/player_world.h"
#include "support/recording_restart_service.h"
#include "support/scoped_service.h"
#include "support/view_models/gameplay_view_model_test_app.h"
#include "support/view_models/recording_window_service.h"

namespace game {
namespace {

class FacebookLoginPopupViewModelTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    // The world data supplies the hero whose name and level the current account's card is compared
    // with, so the sign-in comes before any popup is opened.
    SignIn(test::NewPlayerWorldData());
    Frame();
    // The level texts are built from this template: the note's level 9 becomes "Level 9".
    localization->texts[std::string(UserAccountDataViewModel::LevelKey)] = "Level {0}";
  }
  void TearDown() override {
    popups->Shutdown();
    GameplayViewModelTestApp::TearDown();
  }

  // A null note is allowed and stands for a login whose bound account has no data to show. The
  // main thread is pumped between opening the navigation and enabling the view model, so the popup
  // is already in the chain when a test clicks.
  std::shared_ptr<FacebookLoginPopupViewModel> Open(std::shared_ptr<const UserNote> note) {
    ExplicitLoginData data;
    data.FacebookCredentials = FacebookCredentials{"1001", "t"};
    // The callback captures the fixture and counts its calls, so a test can prove that no status
    // update was sent.
    auto navigation = std::make_shared<FacebookLoginPopupNavigation>(
        std::move(data), std::move(note), [this] { ++statusUpdates; });
    navigation->Open();
    PumpMainThread();
    auto popup = std::make_shared<FacebookLoginPopupViewModel>();
    popup->SetNavigation(navigation);
    popup->Enable();
    return popup;
  }
  static std::shared_ptr<const UserNote> Note() {
    auto note = std::make_shared<UserNote>();
    note->SocialId = "um777";
    note->Name = "Bound hero";
    note->Level = 9;
    return note;
  }

  int statusUpdates = 0;
  std::shared_ptr<core::test::RecordingWindowService> popups =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Popup, mainThreadEvents);
  std::shared_ptr<test::RecordingRestartService> restarts =
      std::make_shared<test::RecordingRestartService>();
  // The slots come after the services they publish, so they are destroyed before them.
  core::test::ScopedService<core::IPopupService> popupsSlot{popups};
  core::test::ScopedService<IRestartService> restartSlot{restarts};
};

TEST_F(FacebookLoginPopupViewModelTest, TheCardsShowBothAccountsAndOneStaysSelected) {
  const auto popup = Open(Note());
  {
    // The block ends the read guard before the clicks start, so the model is not held for reading
    // while the popup works.
    const auto guard = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
    const auto& hero = *guard.Model()->User().Hero();
    EXPECT_EQ(popup->CurrentUserData->Name.Value(), hero.Name());
    EXPECT_EQ(popup->CurrentUserData->Level.Value(), "Level " + std::to_string(hero.Level()));
  }
  EXPECT_EQ(popup->BoundUserData->Name.Value(), "Bound hero");
  EXPECT_EQ(popup->BoundUserData->Level.Value(), "Level 9");
  EXPECT_EQ(popup->BoundUserData->Id(), static_cast<int32_t>(UserAccountType::BoundToFacebookUser));
  EXPECT_FALSE(popup->IsApplyActive.Value());

  popup->OnApplyClick();  // nothing selected: nothing happens
  EXPECT_TRUE(restarts->Requests().empty());

  popup->CurrentUserData->OnClick();
  popup->CurrentUserData->OnClick();  // the same card again keeps it selected
  EXPECT_TRUE(popup->CurrentUserData->IsSelected.Value());
  EXPECT_TRUE(popup->IsApplyActive.Value());
  // Selecting one card clears the other, so at most one account is chosen when the apply button is
  // pressed.
  popup->BoundUserData->OnClick();
  EXPECT_FALSE(popup->CurrentUserData->IsSelected.Value());
  EXPECT_TRUE(popup->BoundUserData->IsSelected.Value());

  popup->OnApplyClick();
  const auto requests = restarts->Requests();
  // The earlier apply without a selection added nothing, so this single request comes from the
  // bound card. Stopping here on a wrong count also keeps requests[0] within range.
  ASSERT_EQ(requests.size(), 1u);
  ASSERT_TRUE(requests[0].ExplicitLogin && requests[0].ExplicitLogin->FacebookCredentials);
  EXPECT_EQ(requests[0].ExplicitLogin->FacebookCredentials->UserId, "1001");
  popup->Disable();
}

// With no note there is no bound account to link, so keeping the current one leaves a warning in
// the log, closes the popup, and neither calls the status callback nor asks for a restart.
TEST_F(FacebookLoginPopupViewModelTest, KeepingTheCurrentAccountWithoutANoteLinksNothingAndCloses) {
  const auto popup = Open(nullptr);
  popup->CurrentUserData->OnClick();
  popup->OnApplyClick();
  // The close goes through the main-thread queue, so the chain is read after pumping it.
  PumpMainThread();
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "nothing is linked"));
  EXPECT_TRUE(popups->Chain().empty()) << "the popup closed";
  EXPECT_EQ(statusUpdates, 0);
  EXPECT_TRUE(restarts->Requests().empty());
  popup->Disable();
}

}  // namespace
}  // namespace game
