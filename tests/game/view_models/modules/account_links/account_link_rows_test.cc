/*
 * Drives two account link rows, one for the maker's own account and one for the device's gaming
 * platform, over a signed-in player. The tests shape the device user and a recording platform
 * service, enable a row, run a frame and read what it shows. A connect leads either to a popup or
 * to a platform sign-in whose answer arrives on another thread; PumpMainThread must run before
 * that answer changes the row.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/login_wrapper.h"
#include "game/view_models/modules/account_links/social_platforms_view_model.h"
#include "game/view_models/modules/account_links/velmora_view_model.h"
#include "support/current_device_user.h"
#include "support/recording_social_platforms_service.h"
#include "support/recording_url_service.h"
#include "support/scoped_service.h"
#include "support/view_models/gameplay_view_model_test_app.h"
#include "support/view_models/recording_window_service.h"

namespace game {
namespace {

using Record = core::test::RecordingWindowService::Record;
using Kind = core::test::RecordingWindowService::Kind;
using plugins::SocialPlatformsType;

// The rows over a signed-in player whose current cluster's device user the test shapes.
class AccountLinkRowsTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    SignIn();
    Frame();
    localization->texts[std::string(SocialPlatformsViewModel::GooglePlayGamesKey)] = "Play Games";
    localization->texts[std::string(SocialPlatformsViewModel::GameCenterKey)] = "Game Center";
    // The row puts the platform's name in place of {0}: with the Play Games text above this gives
    // "Linked to Play Games".
    localization->texts[std::string(SocialPlatformsViewModel::ConnectedToKey)] = "Linked to {0}";
    localization->texts[std::string(SocialPlatformsViewModel::DescriptionKey)] = "Link {0}";
    localization->texts[std::string(SocialPlatformsViewModel::EnableGameCenterKey)] =
        "Turn on Game Center";
  }
  void TearDown() override {
    // The popup service was built on the base fixture's main-thread events, so it shuts down
    // before the base does.
    popups->Shutdown();
    GameplayViewModelTestApp::TearDown();
  }

  // The current cluster's device user; `raise` tells the rows of the auth state's change.
  void SetDeviceUser(const DeviceUser& user, bool raise = false) {
    Edit([&](CompositeModel& model) {
      test::SetCurrentDeviceUser(model, user);
      // The event is queued in the same edit, after the user is written, so a row that reacts to
      // it reads the new user. Rows enabled after the change don't need it, hence the default of
      // false.
      if (raise) model.Login().Auth().OnClusterBlockReplaced.Enqueue();
    });
    Frame();
  }
  static DeviceUser StoreUser(const std::string& playerId) {
    DeviceUser user;
    user.Credentials = PrimaryCredentials{1234, "key"};
    // This store id is what the platform row compares with the platform's own player id.
    user.StoreCredentials = StoreCredentials{playerId};
    return user;
  }
  // The platform's answer, raised on a thread of its own.
  void RaiseOffTheMainThread(const plugins::LoginResult& result) {
    // The join makes the raise complete before the test goes on, so a check right after it sees
    // the row before any main-thread work has run. It also keeps the captured reference valid.
    std::thread([&] { platforms->stateChanged.Raise(result); }).join();
  }
  std::shared_ptr<SocialPlatformsViewModel> PlatformRow() {
    auto row = std::make_shared<SocialPlatformsViewModel>();
    row->Enable();
    Frame();
    return row;
  }

  std::shared_ptr<test::RecordingSocialPlatformsService> platforms =
      std::make_shared<test::RecordingSocialPlatformsService>();
  std::shared_ptr<test::RecordingUrlService> urls = std::make_shared<test::RecordingUrlService>();
  std::shared_ptr<core::test::RecordingWindowService> popups =
      std::make_shared<core::test::RecordingWindowService>(Kind::Popup, mainThreadEvents);
  core::test::ScopedService<ISocialPlatformsService> platformsSlot{platforms};
  core::test::ScopedService<IUrlService> urlSlot{urls};
  core::test::ScopedService<core::IPopupService> popupsSlot{popups};
};

TEST_F(AccountLinkRowsTest,
       TheMakersAccountRowFollowsTheCredentialsAndOpensTheSignInWhileUnlinked) {
  auto row = std::make_shared<VelmoraViewModel>();
  row->Enable();
  Frame();
  EXPECT_FALSE(row->Connected.Value()) << "no device user";

  row->Connect();
  PumpMainThread();
  EXPECT_EQ(popups->Records(), (std::vector<Record>{{"Open", "VelmoraSignInPopup", 5},
                                                    {"Show", "VelmoraSignInPopup", 5}}));

  DeviceUser user = StoreUser("p1");
  user.GlobalCredentials = GlobalAuthCredentials{"me@example.invalid", "digest"};
  SetDeviceUser(user, /*raise=*/true);
  EXPECT_TRUE(row->Connected.Value()) << "the cluster block's replacement refreshes the row";
  row->Connect();
  // Pumping before the count catches a popup that would open late; the 2 records are those of the
  // first Connect.
  PumpMainThread();
  EXPECT_EQ(popups->Records().size(), 2u) << "a linked row opens nothing";
  row->Disable();
}

TEST_F(AccountLinkRowsTest, ThePlatformRowShowsTheLinkTitleAndDescriptionOfItsPlatform) {
  struct Case {
    const char* name;
    SocialPlatformsType type;
    bool loggedIn;
    std::string storePlayer;  // the device user's store player id
    bool connected;
    bool show;
    std::string title, description, connectedText;
  };
  // A link needs both a signed-in platform and equal player ids: the platform's is p1 in all rows,
  // so store id p2 is not linked. A linked row has no title or description. Signed out, Game
  // Center hides the row and asks to be turned on, while Play Games still shows. The editor has no
  // platform name, so "Link {0}" becomes "Link ".
  const std::vector<Case> cases = {
      {"play games linked", SocialPlatformsType::GooglePlayGames, true, "p1", true, true, "", "",
       "Linked to Play Games"},
      {"play games, another player", SocialPlatformsType::GooglePlayGames, true, "p2", false, true,
       "Play Games", "Link Play Games", ""},
      {"play games signed out", SocialPlatformsType::GooglePlayGames, false, "p1", false, true,
       "Play Games", "Link Play Games", ""},
      {"game center signed out", SocialPlatformsType::GameCenter, false, "p1", false, false,
       "Game Center", "Turn on Game Center", ""},
      {"game center signed in", SocialPlatformsType::GameCenter, true, "p2", false, true,
       "Game Center", "Link Game Center", ""},
      {"editor", SocialPlatformsType::Editor, true, "p2", false, true, "", "Link ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platforms->platformType = c.type;
    platforms->loggedIn = c.loggedIn;
    platforms->playerId = "p1";
    SetDeviceUser(StoreUser(c.storePlayer));
    // SetDeviceUser raises no event here, so each case makes a new row that reads the state when
    // enabled. It is disabled at the end so that it takes no part in later cases.
    const auto row = PlatformRow();
    EXPECT_EQ(row->IsConnected.Value(), c.connected);
    EXPECT_EQ(row->ShowSocialServices.Value(), c.show);
    EXPECT_EQ(row->SocialPlatformTypeId.Value(), static_cast<int32_t>(c.type));
    EXPECT_EQ(row->SocialPlatformTitle.Value().value_or(""), c.title);
    EXPECT_EQ(row->SocialPlatformDescription.Value().value_or(""), c.description);
    EXPECT_EQ(row->SocialPlatformConnected.Value().value_or(""), c.connectedText);
    row->Disable();
  }
}

TEST_F(AccountLinkRowsTest, AMissingGamesAppIsOfferedFromTheStore) {
  platforms->platformType = SocialPlatformsType::GooglePlayGames;
  platforms->installed = false;
  const auto row = PlatformRow();
  EXPECT_TRUE(row->NeedToInstall.Value());
  row->OnGoToGooglePlay();
  // The market scheme opens the store app at the given package.
  EXPECT_EQ(urls->opened,
            std::vector<std::string>{"market://details?id=com.google.android.play.games"});
  row->Disable();
}

TEST_F(AccountLinkRowsTest, AConnectWaitsForThePlatformsAnswerOnTheMainThreadAndBindsOnSuccess) {
  platforms->platformType = SocialPlatformsType::GooglePlayGames;
  SetDeviceUser(StoreUser("p1"));
  const auto row = PlatformRow();
  row->OnSocialPlatformConnect();
  EXPECT_TRUE(row->ConnectInProcess.Value());
  EXPECT_EQ(platforms->Logins(), std::vector<bool>{true}) << "a silent sign-in";

  // The platform signs the player in and answers from its own thread.
  platforms->loggedIn = true;
  // This matches the id in StoreUser("p1") above, so the refresh after the answer finds the
  // platform linked.
  platforms->playerId = "p1";
  platforms->credentials = std::make_shared<SocialPlatformsCredentials>();
  plugins::LoginResult success;
  success.LoginState = plugins::LoginStateType::Success;
  RaiseOffTheMainThread(success);
  EXPECT_TRUE(row->ConnectInProcess.Value()) << "nothing changes off the main thread";
  PumpMainThread();
  Frame();
  EXPECT_FALSE(row->ConnectInProcess.Value());
  EXPECT_EQ(platforms->connects.load(), 1);
  EXPECT_TRUE(row->IsConnected.Value()) << "the row refreshed after the change";

  // A failed sign-in binds nothing; after disable a change does nothing at all.
  plugins::LoginResult failed;
  failed.LoginState = plugins::LoginStateType::Failed;
  RaiseOffTheMainThread(failed);
  PumpMainThread();
  EXPECT_EQ(platforms->connects.load(), 1);
  // This press turns ConnectInProcess on, and Disable comes before the answer. The flag still
  // being true at the end, with connects still 1, shows that the disabled row ignored the success.
  row->OnSocialPlatformConnect();
  row->Disable();
  RaiseOffTheMainThread(success);
  PumpMainThread();
  EXPECT_TRUE(row->ConnectInProcess.Value());
  EXPECT_EQ(platforms->connects.load(), 1);
}

}  // namespace
}  // namespace game
