/*
 * Checks the popup that offers a restart into another account after a Facebook or Apple login.
 * Open passes login data and an optional note through a navigation to an enabled view model, which
 * turns them into texts, an avatar and a login type. The platform service influences the warning,
 * so tests set its type before opening. The choice itself is observed as a request in the
 * recording restart service.
 */
#include "game/view_models/modules/account_links/relogin_popup_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/login/auth_data.h"
#include "game/view_models/modules/account_links/navigation/velmora_sign_in_popup_navigation.h"
#include "support/recording_restart_service.h"
#include "support/recording_social_platforms_service.h"
#include "support/scoped_service.h"
#include "support/view_models/gameplay_view_model_test_app.h"
#include "support/view_models/recording_window_service.h"

namespace game {
namespace {

using plugins::SocialPlatformsType;

class ReloginPopupViewModelTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    // Each text is the part of its key after the last '/', so an expected value such as
    // "warning-ios#message" names the key that was chosen. For a key without '/', rfind gives
    // npos, adding one wraps to 0, and the whole key is used.
    for (const auto key :
         {ReloginPopupViewModel::FacebookTitleKey, ReloginPopupViewModel::AppleTitleKey,
          ReloginPopupViewModel::FacebookDescriptionKey, ReloginPopupViewModel::AppleDescriptionKey,
          ReloginPopupViewModel::FacebookWarningKey, ReloginPopupViewModel::FacebookIosWarningKey,
          ReloginPopupViewModel::AppleWarningKey}) {
      localization->texts[std::string(key)] = std::string(key.substr(key.rfind('/') + 1));
    }
    // The level key gets a real template, since the test has to see the number filled in: level 7
    // gives "Level 7".
    localization->texts[std::string(ReloginPopupViewModel::LevelKey)] = "Level {0}";
  }
  void TearDown() override {
    // Popups left open by a test are dropped before the base class takes down the environment they
    // run in.
    popups->Shutdown();
    GameplayViewModelTestApp::TearDown();
  }

  // Each of the two helpers fills one kind of credentials and leaves the other unset; that
  // difference is what the popup's login type is derived from.
  static ExplicitLoginData FacebookLogin() {
    ExplicitLoginData data;
    data.FacebookCredentials = FacebookCredentials{"1001", "t"};
    return data;
  }
  static ExplicitLoginData AppleLogin() {
    ExplicitLoginData data;
    data.AppleCredentials = AppleCredentials{"001.user", "token"};
    return data;
  }
  static std::shared_ptr<const UserNote> Note() {
    auto note = std::make_shared<UserNote>();
    note->Name = "Bound hero";
    note->Level = 7;
    // The cast picks an avatar by its number, which the view model is expected to pass on
    // unchanged as 3.
    note->AvatarTypeId = static_cast<UserHeroAvatarTypeId>(3);
    return note;
  }
  // The first pump completes the opening, so the popup is in the chain before its view model is
  // enabled. The second runs what enabling may have queued, so callers see the settled state.
  std::shared_ptr<ReloginPopupViewModel> Open(ExplicitLoginData data,
                                              std::shared_ptr<const UserNote> note) {
    auto navigation = std::make_shared<ReloginPopupNavigation>(std::move(data), std::move(note));
    navigation->Open();
    PumpMainThread();
    auto popup = std::make_shared<ReloginPopupViewModel>();
    popup->SetNavigation(navigation);
    popup->Enable();
    PumpMainThread();
    return popup;
  }
  // Names of the open popups in chain order. Comparing the whole list also catches a popup that
  // should have been closed.
  std::vector<std::string> OpenNames() const {
    std::vector<std::string> names;
    for (const auto& request : popups->Chain()) names.push_back(request->Name());
    return names;
  }

  std::shared_ptr<core::test::RecordingWindowService> popups =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Popup, mainThreadEvents);
  std::shared_ptr<test::RecordingSocialPlatformsService> platforms =
      std::make_shared<test::RecordingSocialPlatformsService>();
  std::shared_ptr<test::RecordingRestartService> restarts =
      std::make_shared<test::RecordingRestartService>();
  core::test::ScopedService<core::IPopupService> popupsSlot{popups};
  core::test::ScopedService<ISocialPlatformsService> platformsSlot{platforms};
  core::test::ScopedService<IRestartService> restartSlot{restarts};
};

TEST_F(ReloginPopupViewModelTest, OpeningItClosesTheOtherPopupsAndShowsTheBoundAccount) {
  std::make_shared<VelmoraSignInPopupNavigation>()->Open();
  PumpMainThread();
  // Without this check the later list could be right just because the first popup had never
  // opened.
  ASSERT_EQ(OpenNames(), std::vector<std::string>{"VelmoraSignInPopup"});
  // The platform is set before Open because the warning text is chosen while the popup is being
  // set up.
  platforms->platformType = SocialPlatformsType::GooglePlayGames;
  const auto popup = Open(FacebookLogin(), Note());
  EXPECT_EQ(OpenNames(), std::vector<std::string>{"ReloginPopup"});
  EXPECT_EQ(popup->UserName.Value(), "Bound hero");
  EXPECT_EQ(popup->UserLevel.Value(), "Level 7");
  EXPECT_EQ(popup->AvatarId.Value(), 3);
  EXPECT_EQ(popup->LoginType.Value(), static_cast<int32_t>(LoginTypeId::Facebook));
  EXPECT_EQ(popup->Title.Value(), "facebook-login#title");
  EXPECT_EQ(popup->WarningMessage.Value(), "warning#message");
  popup->Disable();
}

// Facebook's warning depends on the platform: Game Center selects the iOS text and Play Games the
// general one. Apple gets the iOS text even on Play Games, so there the identity decides.
TEST_F(ReloginPopupViewModelTest, TheWarningFollowsTheIdentityAndThePlatform) {
  struct Case {
    const char* name;
    bool apple;
    SocialPlatformsType platform;
    std::string warning, description;
  };
  const std::vector<Case> cases = {
      {"facebook on play games", false, SocialPlatformsType::GooglePlayGames, "warning#message",
       "facebook-login#description"},
      {"facebook on game center", false, SocialPlatformsType::GameCenter, "warning-ios#message",
       "facebook-login#description"},
      {"apple", true, SocialPlatformsType::GooglePlayGames, "warning-ios#message",
       "apple-login#description"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platforms->platformType = c.platform;
    const auto popup = Open(c.apple ? AppleLogin() : FacebookLogin(), Note());
    // The Apple case and Facebook on Game Center expect the same warning text, so the description
    // and the login type below are what tells them apart.
    EXPECT_EQ(popup->WarningMessage.Value(), c.warning);
    EXPECT_EQ(popup->Description.Value(), c.description);
    EXPECT_EQ(popup->LoginType.Value(),
              static_cast<int32_t>(c.apple ? LoginTypeId::Apple : LoginTypeId::Facebook));
    popup->Disable();
  }
}

// A missing note leaves the title and the warning without a value as well, not just the name. The
// restart takes its credentials from the navigation's login data, so it works without the note.
TEST_F(ReloginPopupViewModelTest, WithoutANoteTheTextsStayEmptyAndTheRestartStillGoesOut) {
  const auto popup = Open(AppleLogin(), nullptr);
  EXPECT_FALSE(popup->UserName.Value());
  EXPECT_FALSE(popup->Title.Value());
  EXPECT_FALSE(popup->WarningMessage.Value());
  popup->ReloginWithAppleAccount();
  const auto requests = restarts->Requests();
  ASSERT_EQ(requests.size(), 1u);
  // Both levels are optional, so they are checked before the player id is read through them.
  ASSERT_TRUE(requests[0].ExplicitLogin && requests[0].ExplicitLogin->AppleCredentials);
  EXPECT_EQ(requests[0].ExplicitLogin->AppleCredentials->PlayerId, "001.user");
  popup->Disable();
}

}  // namespace
}  // namespace game
