#pragma once

// The fixture of the sign-in command's tests (sign_in_cmd_*test.cc): SignInFixture with the
// agreement service, the user thread, the advertisement and local notification services, the
// loading sequence's road, and the player's data and sign-in replies the tests script.

#include "game/models/login/commands/sign_in_cmd.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/notifications/local_notification.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/modules/rating/rating_wrapper.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/login/auth_server_credentials.h"
#include "game/models/login/commands/accept_user_agreement_cmd.h"
#include "game/models/login/commands/authenticate_cmd.h"
#include "game/models/login/commands/call_game_server_cmd.h"
#include "game/models/login/commands/user_agreement_service.h"
#include "json/json_main.h"
#include "support/auth_cmd_fixture.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_device_service.h"
#include "support/fake_gameplay_model.h"
#include "support/loopback_auth_server.h"
#include "support/loopback_game_server.h"
#include "support/recording_local_notification_service.h"
#include "support/recording_user_id_services.h"
#include "support/recording_user_thread.h"
#include "support/sign_in_driver.h"
#include "support/sign_in_fixture.h"

namespace game::test {

using core::test::ScopedService;
using test_support::LoopbackGameServer;
using test_support::SignInDriver;

// Now on the records' grid: noon UTC, so an hour earlier is the same date.
const int64_t kNow =
    base::DateTime(2026, 12, 29, 12, 0, 0, base::DateTimeKind::Utc).ToUnixTimeMilliseconds();
constexpr int64_t kHourMs = 60 * 60 * 1000;
constexpr int32_t kUserId = 42;

// The player's data: the push setting, whether the ambushed caravan (901) was given, the
// previous sign-in (none: the first one), and whether the map part is there.
inline std::string Player(bool push, bool caravanGiven, std::optional<int64_t> previous,
                          bool withMap = true) {
  const std::string t = std::to_string(kNow);
  std::string common = R"({"r":0,"e":)" + t + R"(,"v":)" + t;
  if (previous) common += R"(,"v2":)" + std::to_string(*previous);
  std::string map;
  if (withMap) map = caravanGiven ? R"("md":{"e":50,"gt":{"901":1}},)" : R"("md":{"e":50},)";
  return R"({"r":1,"t":)" + t + R"(,"cd":)" + common + R"(,"ci":{}},)" +
         R"("ac":{"xp":0,"lv":1,"b":{"hp":5,"id":0},"th":10,"sa":0,"dy":1},)" + map +
         R"("gs":{"c":"en-US","i":1,"p":)" + (push ? "true" : "false") + "}}";
}

// A sign-in reply that names the tables the local server serves (cached by the fixture's first
// sign-in); `extra` goes into the result.
inline std::string SignInReplyJson(const std::string& player, bool newDailyChallenges = true,
                                   const std::string& extra = "") {
  return R"({"l":{"k":"sess-x","s":")" + test_support::LoopbackGameServer::ServedStaticDataHash() +
         R"(","t":)" + std::to_string(kNow) + R"(,"u":{"i":)" + std::to_string(kUserId) +
         R"(,"g":)" + player + "}," +
         R"("f":{"c":{"t":1,"a":"test-app"},"n":{"x":60},"l":{"s":["en-US"]},"k":{"a":0},)" +
         R"("h":{"e":true,"c":)" + (newDailyChallenges ? "true" : "false") + "}}" + extra + "}}";
}

class SignInCmdTest : public test::SignInFixture {
 protected:
  SignInCmdTest() { StartModel(); }
  ~SignInCmdTest() override {
    models->Uninitialize();
    userAgreement->Uninitialize().Wait();
    serverSettings->Clear();
  }

  // A start of the client: a new model loads the state from the stores, the agreement service
  // its record, and the server settings of the last run are gone.
  void StartModel() {
    if (models->Model()) models->Uninitialize();
    serverSettings->Clear();
    models->Initialize();
    userAgreement->Uninitialize().Wait();
    userAgreement->Initialize().Wait();
  }

  // The loading sequence's road, run to its end.
  std::shared_ptr<SignInDriver> RunLoading() {
    auto driver = std::make_shared<SignInDriver>();
    driver->Start();
    EXPECT_TRUE(RunToEnd([&] { return driver->Done(); }));
    DrainMainThread();
    return driver;
  }

  // Runs one command to its end; whether it succeeded.
  template <class TCmd>
  bool Execute(const std::shared_ptr<TCmd>& cmd) {
    return Run(cmd).ok == 1;
  }

  bool HasUser() { return models->Model()->HasUser(); }
  std::string SocialId() {
    auto credentials = serverSettings->Get<AuthServerCredentials>();
    return credentials ? credentials->UserSocialId : std::string();
  }

  std::shared_ptr<test::RecordingUserThread> userThread =
      std::make_shared<test::RecordingUserThread>();
  std::shared_ptr<test_support::RecordingAdvertisementService> advertisement =
      std::make_shared<test_support::RecordingAdvertisementService>();

 private:
  ScopedService<IAutoRefresh> _autoRefresh{std::make_shared<test::FakeAutoRefresh>()};
  ScopedService<IUserThread> _userThread{userThread};
  ScopedService<plugins::IAdvertisementService> _advertisement{advertisement};

 protected:
  std::shared_ptr<UserAgreementService> userAgreement = std::make_shared<UserAgreementService>();

 private:
  ScopedService<IUserAgreementService> _userAgreement{userAgreement};
};

}  // namespace game::test
