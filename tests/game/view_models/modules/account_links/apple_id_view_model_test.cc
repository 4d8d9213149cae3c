#include "game/view_models/modules/account_links/apple_id_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/login_wrapper.h"
#include "game/view_models/modules/account_links/social_platforms_view_model.h"
#include "support/current_device_user.h"
#include "support/fake_device_service.h"
#include "support/recording_social_platforms_service.h"
#include "support/recording_url_service.h"
#include "support/scoped_service.h"
#include "support/scripted_sign_in_with_apple.h"
#include "support/view_models/gameplay_view_model_test_app.h"

namespace game {
namespace {

using platform::social_logins::AppleSignInResult;
using platform::social_logins::AppleSignInUserInfo;

// The row over a signed-in player, an iOS 17 device and an Apple service over the scripted
// platform.
class AppleIdViewModelTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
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
  platform->SetUserInfo(AppleSignInUserInfo{"001.user", "e@x", "N", "token", {}, 0});
  DeviceUser user;
  user.Credentials = PrimaryCredentials{1234, "key"};
  user.AppleCredentials = AppleCredentials{"001.user", "token"};
  user.StoreCredentials = StoreCredentials{"p1"};
  SetDeviceUser(user);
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
  row->Connect();
  EXPECT_EQ(platform->Logins(), 1);
  EXPECT_TRUE(row->ConnectInProcess.Value());

  AppleSignInResult cancelled;
  cancelled.Error = "cancelled";
  ASSERT_TRUE(platform->Answer(cancelled));
  PumpMainThread();
  Frame();
  EXPECT_FALSE(row->ConnectInProcess.Value());
  row->Disable();
}

}  // namespace
}  // namespace game
