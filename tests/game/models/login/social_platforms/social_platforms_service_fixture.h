#pragma once

// The fixture of the games-service binding's tests (social_platforms_service_*test.cc): the
// service over a scripted platform, with the real login model, transport and the loopback
// authentication server for the store binding.

#include "game/models/login/social_platforms/social_platforms_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/login/commands/connect_to_store_cmd.h"
#include "game/models/login/social_platforms/social_platforms_skip_login.h"
#include "json/json_main.h"
#include "plugins/social_platforms/games_service_social_platform.h"
#include "support/auth_cmd_fixture.h"
#include "support/scripted_games_service.h"
#include "support/scripted_social_platforms.h"

namespace game::test {

using plugins::LoginResult;
using plugins::LoginStateType;
using plugins::SocialPlatformsType;

constexpr const char* kStore = ConnectToStoreCmd::kServerMethod;

inline LoginResult Success() {
  LoginResult result;
  result.LoginState = LoginStateType::Success;
  return result;
}

inline plugins::GameCenterCredentials GameCenter() {
  return plugins::GameCenterCredentials{"G:1", "bundle", "https://k", "1700", "sig", "salt"};
}

class SocialPlatformsServiceTest : public test::AuthCmdFixture {
 protected:
  void SetUp() override { service->Initialize().Wait(); }
  void TearDown() override { service->Uninitialize().Wait(); }

  // The platform signs a player in; the service refreshes before its subscribers hear of it.
  void SignIn(const std::string& playerId, const std::string& authCode = "code") {
    platform->Raise(Success(), plugins::Credentials::GoogleCredentials(playerId, authCode));
  }

  // The binding goes out without callbacks: wait for the server's chain to reach the user.
  bool WaitForStoreBinding(const std::string& playerId) {
    return RunToEnd([&] {
      const DeviceUser* user = Auth().GetCurrent();
      return user && user->StoreCredentials && user->StoreCredentials->PlayerId == playerId;
    });
  }

  std::shared_ptr<plugins::test::ScriptedSocialPlatforms> platform =
      std::make_shared<plugins::test::ScriptedSocialPlatforms>();
  std::shared_ptr<SocialPlatformsService> service =
      std::make_shared<SocialPlatformsService>(platform);
};

}  // namespace game::test
