/*
 * Follows the Apple link row from its visibility on the device, through a press and the platform's
 * login, to the server's answer. AppleIdService runs over a scripted platform, so a test decides
 * when and how a login ends. The second fixture adds a command server that holds the link until
 * the test accepts or refuses it, and a popup recorder that shows the outcome. Work passes between
 * an executor, the main thread and frames, so these must be run before a result can be read.
 */
#include "game/view_models/modules/account_links/apple_id_view_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/login/apple/connect_to_apple_cmd.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/login_wrapper.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/modules/account_links/navigation/relogin_popup_navigation.h"
#include "game/view_models/modules/account_links/social_platforms_view_model.h"
#include "support/current_device_user.h"
#include "support/fake_device_service.h"
#include "support/recording_facebook_service.h"
#include "support/recording_network_cmd_factory.h"
#include "support/recording_social_platforms_service.h"
#include "support/recording_url_service.h"
#include "support/scoped_service.h"
#include "support/scripted_sign_in_with_apple.h"
#include "support/view_models/auth_link_cmd_server.h"
#include "support/view_models/gameplay_view_model_test_app.h"
#include "support/view_models/recording_window_service.h"

namespace game {
namespace {

using platform::social_logins::AppleCredentialState;
using platform::social_logins::AppleSignInResult;
using platform::social_logins::AppleSignInUserInfo;

// The row over a signed-in player, an iOS 17 device and an Apple service over the scripted
// platform.
class AppleIdViewModelTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    // The device facts and the Apple service are set before the base SetUp, so whatever it starts
    // already finds them.
    device->facts.deviceType = plugins::DeviceType::IOS;
    device->facts.operatingSystem = "iOS";
    device->facts.osVersion = "17.0";
    Add<AppleIdService>(apple);
    GameplayViewModelTestApp::SetUp();
    SignIn();
    Frame();
  }

  void SetDeviceUser(const DeviceUser& user) {
    Edit([&](CompositeModel& model) { test::SetCurrentDeviceUser(model, user); });
  }
  std::shared_ptr<AppleIdViewModel> Row() {
    auto row = std::make_shared<AppleIdViewModel>();
    row->Enable();
    Frame();
    return row;
  }

  std::shared_ptr<platform::test::ScriptedSignInWithApple> platform =
      std::make_shared<platform::test::ScriptedSignInWithApple>();
  std::shared_ptr<AppleIdService> apple = std::make_shared<AppleIdService>(platform);
  std::shared_ptr<test_support::FakeDeviceService> device =
      std::make_shared<test_support::FakeDeviceService>();
  std::shared_ptr<test::RecordingSocialPlatformsService> platforms =
      std::make_shared<test::RecordingSocialPlatformsService>();
  core::test::ScopedService<plugins::IDeviceService> deviceSlot{device};
  core::test::ScopedService<ISocialPlatformsService> platformsSlot{platforms};
  core::test::ScopedService<IUrlService> urlSlot{std::make_shared<test::RecordingUrlService>()};
};

TEST_F(AppleIdViewModelTest, TheRowShowsFromIos13WhereTheServiceIs) {
  struct Case {
    plugins::DeviceType type;
    const char* system;
    const char* version;
    bool available;
  };
  // The major version decides: 12.5.1 is below 13, and "17" needs no minor part. A version with no
  // number hides the row, as does an empty system name. Android 14 is above 13 but the row stays
  // hidden there.
  const std::vector<Case> cases = {
      {plugins::DeviceType::IOS, "iOS", "12.5.1", false},
      {plugins::DeviceType::IOS, "iOS", "13.0", true},
      {plugins::DeviceType::IOS, "iOS", "17", true},
      {plugins::DeviceType::IOS, "iOS", "beta", false},
      {plugins::DeviceType::IOS, "", "17.0", false},
      {plugins::DeviceType::Android, "Android", "14", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.system) + " " + c.version);
    device->facts.deviceType = c.type;
    device->facts.operatingSystem = c.system;
    device->facts.osVersion = c.version;
    const auto row = Row();
    EXPECT_EQ(row->IsAvailable.Value(), c.available);
    row->Disable();
  }
}

TEST_F(AppleIdViewModelTest, AnAppleLinkedUserHidesThePlatformLinkOfTheSamePlayer) {
  // The platform's user id equals the one in AppleCredentials below, and the row is expected to be
  // both logged in and connected.
  platform->SetUserInfo(AppleSignInUserInfo{"001.user", "e@x", "N", "token", {}, 0});
  DeviceUser user;
  user.Credentials = PrimaryCredentials{1234, "key"};
  user.AppleCredentials = AppleCredentials{"001.user", "token"};
  user.StoreCredentials = StoreCredentials{"p1"};
  SetDeviceUser(user);
  // Game Center is signed in as p1, which is also the device user's store id, so the ids match;
  // the Apple credentials are what keeps the platform row from showing as linked.
  platforms->platformType = plugins::SocialPlatformsType::GameCenter;
  platforms->loggedIn = true;
  platforms->playerId = "p1";

  const auto row = Row();
  EXPECT_TRUE(row->IsLoggedIn.Value());
  EXPECT_TRUE(row->Connected.Value());
  auto platformRow = std::make_shared<SocialPlatformsViewModel>();
  platformRow->Enable();
  Frame();
  EXPECT_FALSE(platformRow->IsConnected.Value());
  platformRow->Disable();

  row->Connect();
  EXPECT_EQ(platform->Logins(), 0) << "a linked row starts no login";
  row->Disable();
}

TEST_F(AppleIdViewModelTest, OnePressStartsOneLoginAndALoginWithoutATokenEndsIt) {
  const auto row = Row();
  row->Connect();
  // The second press comes while the first login is still open, so it must not start another.
  row->Connect();
  EXPECT_EQ(platform->Logins(), 1);
  EXPECT_TRUE(row->ConnectInProcess.Value());

  // An error without user info leaves no token to send to the server, so the press ends here.
  AppleSignInResult cancelled;
  cancelled.Error = "cancelled";
  ASSERT_TRUE(platform->Answer(cancelled));
  PumpMainThread();
  Frame();
  EXPECT_FALSE(row->ConnectInProcess.Value());
  row->Disable();
}

// The row's link, from the platform's token to the server's answer, over the same player and
// device with the account of user 777 known.
class AppleIdLinkOutcomesTest : public AppleIdViewModelTest {
 protected:
  void SetUp() override {
    AppleIdViewModelTest::SetUp();
    // The factory hands its network orders to `links`, which leaves them waiting until the test
    // accepts or refuses them.
    factory->answerWith = [this](const NetworkCmdOrder& order) { return links.Answer(order); };
    // Without AppleCredentials the player is unlinked, so a press starts a login.
    DeviceUser user;
    user.Credentials = PrimaryCredentials{1234, "key"};
    Edit([&](CompositeModel& model) {
      test::SetCurrentDeviceUser(model, user);
      auto note = std::make_shared<UserNote>();
      // The note has to carry the id the server names, 777, or the relogin popup would have no
      // account name to show.
      note->Id = 777;
      note->SocialId = "um777";
      note->Name = "Bound hero";
      model.UserNotes().Update(note);
    });
    Frame();
    localization->texts[std::string(AppleIdViewModel::AlertTitleKey)] = "Apple";
    localization->texts[std::string(AppleIdViewModel::SuccessKey)] = "linked";
    localization->texts[std::string(AppleIdViewModel::BoundToOtherKey)] = "bound to another";
  }
  void TearDown() override {
    // Links still waiting are refused first, then the executor and the main thread run what that
    // sets off, while the popup service and the base fixture are still up.
    links.RefuseAll();
    linkServices.executor.RunUntilIdle();
    PumpMainThread();
    popups->Shutdown();
    AppleIdViewModelTest::TearDown();
  }

  // A press whose login the platform answers with a token; the link is then waiting.
  std::shared_ptr<AppleIdViewModel> PressAndLogIn() {
    auto row = std::make_shared<AppleIdViewModel>();
    row->Enable();
    Frame();
    row->Connect();
    AppleSignInResult result;
    // Authorized with a token, so the row goes on to the link command; Settle carries it as far as
    // the server.
    result.CredentialState = AppleCredentialState::Authorized;
    result.UserInfo = AppleSignInUserInfo{"001.user", {}, {}, "apple-token", {}, 0};
    EXPECT_TRUE(platform->Answer(result));
    Settle();
    return row;
  }
  void Settle() {
    // One round may not be enough, as main-thread work can queue something on the executor and the
    // other way round. Three rounds cover the hops from login to command and from answer to popup.
    for (int i = 0; i < 3; ++i) {
      linkServices.executor.RunUntilIdle();
      PumpMainThread();
      Frame();
    }
  }
  // "title: description" of the newest alert, or the relogin popup's account name.
  std::string TopPopup() const {
    const auto current = popups->Current();
    if (!current) return "";
    // The cast tells the popup's kind. The final "other", and the "?" for a relogin without a
    // note, make a wrong popup show in the compared text.
    if (const auto alert = std::dynamic_pointer_cast<AlertPopupNavigation>(current->Navigation()))
      return alert->Title.value_or("") + ": " + alert->Description.value_or("");
    if (const auto relogin =
            std::dynamic_pointer_cast<ReloginPopupNavigation>(current->Navigation())) {
      return "relogin " +
             (relogin->BoundUserNote() ? relogin->BoundUserNote()->Name : std::string("?"));
    }
    return "other";
  }

  test::AuthLinkCmdServer<ConnectToAppleCmdIn, ConnectToAppleCmdOut> links;
  std::shared_ptr<test::RecordingNetworkCmdFactory> factory =
      std::make_shared<test::RecordingNetworkCmdFactory>();
  std::shared_ptr<core::test::RecordingWindowService> popups =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Popup, mainThreadEvents);
  test::AuthLinkServices linkServices;
  core::test::ScopedService<INetworkCmdFactory> factorySlot{factory};
  core::test::ScopedService<core::IPopupService> popupsSlot{popups};
  core::test::ScopedService<IFacebookService> facebookSlot{
      std::make_shared<test::RecordingFacebookService>()};
};

TEST_F(AppleIdLinkOutcomesTest, EachAnswerOfTheLinkEndsThePressWithItsOwnOutcome) {
  using Links = decltype(links);
  struct Case {
    const char* name;
    std::function<void(Links&)> answer;
    std::string shown;
  };
  // The code -270 comes in two ways. As a refusal of the whole command it ends in an alert; inside
  // an accepted answer, with user 777, it ends in the relogin popup naming that user's note.
  const std::vector<Case> cases = {
      {"linked",
       [](Links& server) {
         server.Accept(ConnectToAppleCmdOut{"001.user", {}});
       },
       "Apple: linked"},
      {"refused", [](Links& server) { server.Refuse(-270); }, "Apple: bound to another"},
      {"bound to another account",
       [](Links& server) {
         server.Accept(ConnectToAppleCmdOut{{}, ConnectAppleAccountError{777, false, false, -270}});
       },
       "relogin Bound hero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto row = PressAndLogIn();
    // One order in each pass also means that the one answered before has left `sent`.
    ASSERT_EQ(links.sent.size(), 1u);
    EXPECT_TRUE(row->ConnectInProcess.Value());
    // Nothing here closes the popups of earlier cases, so the growth of the chain is checked, not
    // its size.
    const size_t before = popups->Chain().size();
    c.answer(links);
    Settle();
    EXPECT_FALSE(row->ConnectInProcess.Value());
    EXPECT_EQ(popups->Chain().size(), before + 1);
    EXPECT_EQ(TopPopup(), c.shown);
    row->Disable();
  }
}

}  // namespace
}  // namespace game
