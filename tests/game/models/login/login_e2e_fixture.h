#pragma once

// The fixture of the login road's end-to-end tests (login_e2e_*_test.cc): LoginRunFixture with
// the secrets these tests hand the client and a few readings of the servers' requests.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/login/apple/connect_to_apple_cmd.h"
#include "game/models/login/commands/authenticate_cmd.h"
#include "game/models/login/commands/call_game_server_cmd.h"
#include "game/models/login/commands/connect_facebook_cmd.h"
#include "game/models/login/commands/connect_to_store_cmd.h"
#include "game/models/login/commands/connect_velmora_id_cmd.h"
#include "game/models/login/commands/logoff_cmd.h"
#include "game/models/login/commands/set_device_token_cmd.h"
#include "game/models/login/explicit_login_data.h"
#include "game/models/login/velmora_id_password.h"
#include "game/models/protocol/error_codes.h"
#include "json/json_main.h"
#include "support/login_run_fixture.h"

namespace local_server {
struct World;  // the tests that change or read it include its store
}  // namespace local_server

namespace game::test {

using local_server::World;
using test_support::LoopbackGameServer;

constexpr const char* kAuthenticate = AuthenticateCmd::kServerMethod;
constexpr const char* kEmail = "ann@example.com";
constexpr const char* kPassword = "correct horse battery";
constexpr const char* kAppleToken = "eyJhbGciOiJFUzI1NiJ9.eyJzdWIiOiIwMDEifQ.c2ln";  // sub "001"
constexpr const char* kFacebookToken = "fb-token-1001";
constexpr const char* kStoreCode = "store-code-7";

class LoginE2eTest : public test::LoginRunFixture {
 protected:
  std::vector<std::string> ExtraSecrets() const override {
    return {kPassword, VelmoraIdPasswordDigest(kPassword), kAppleToken, kFacebookToken, kStoreCode};
  }

  // The game requests that arrived since the `from`-th.
  std::vector<test_support::ReceivedRequest> GameRequestsSince(size_t from) const {
    std::vector<test_support::ReceivedRequest> all = game.Requests();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
  }
  // The device state as the last authentication request carried it ("s").
  static std::string StateJson(const DeviceAuthState& state) {
    return R"("s":)" + json::ToJsonStr(state);
  }
  static std::shared_ptr<const SocialPlatformsCredentials> StoreCredentials(const char* player) {
    auto credentials = std::make_shared<SocialPlatformsCredentials>();
    credentials->GooglePlayGamesCredentials = GooglePlayGamesCredentials{player, kStoreCode};
    return credentials;
  }
};

}  // namespace game::test
