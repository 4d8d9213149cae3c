#pragma once

// The login road end to end, across restarts: SignInFixture's model, stores, authentication
// and game servers and what sign-in pulls, the platform and Facebook services, the real user
// thread (ticking on the test's timer schedule), and the real restart service over a recording
// backend with the session restarter. Restart() carries out a requested restart as the
// application does (the services stop, fresh ones start over the same stores) and then drives
// the login road again, with the restart's explicit login when it has one: nothing in the client
// runs the road after a restart yet.
//
// The authentication server keeps its world in the data folder, as the local server does;
// TearDown checks that no log entry holds a secret of the world or of ExtraSecrets() and that
// every file holding one is owner-only. Every level is logged meanwhile.
//
//   class LoginRunTest : public game::test::LoginRunFixture {};
//   TEST_F(LoginRunTest, X) {
//     ASSERT_TRUE(SignIn()->SignedIn());
//     restartService->RequestRestart(RestartParameters::Default());
//     ASSERT_TRUE(Restart());
//   }

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/service_cache.h"
#include "core/models/commands/error_handle_policy.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/gameplay/auto_refresh/user_thread.h"
#include "game/models/gameplay/restart_service.h"
#include "game/models/gameplay/session_restarter.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/login/auth_server_credentials.h"
#include "game/models/login/commands/authenticate_cmd.h"
#include "game/models/login/commands/user_agreement_service.h"
#include "game/models/login/facebook/service/facebook_service.h"
#include "game/models/network/game_server_url.h"
#include "game/models/network/signature_seed_provider.h"
#include "logging/log_manager.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_gameplay_model.h"
#include "support/loopback_game_server.h"
#include "support/recording_app_backend.h"
#include "support/recording_pollers.h"
#include "support/recording_social_platforms_service.h"
#include "support/scripted_facebook_sdk.h"
#include "support/secret_scan.h"
#include "support/sign_in_driver.h"
#include "support/sign_in_fixture.h"
#include "support/temp_folder.h"

namespace game::test {

class LoginRunFixture : public SignInFixture {
 protected:
  // Out of line, with the members' making and ending: login_run_fixture.cc makes the services
  // and answers the queries, login_run_fixture_road.cc runs the login road.
  LoginRunFixture();
  ~LoginRunFixture() override;

  // Over every run of the test: no secret in a log entry, none in a file others may read.
  void TearDown() override;
  // Secrets the test gave the client (platform tokens, passwords), scanned for as well.
  virtual std::vector<std::string> ExtraSecrets() const { return {}; }

  // The road of a start without an explicit login, as the loading sequence runs it.
  std::shared_ptr<test_support::SignInDriver> SignIn();
  // The road of a start with an explicit login: authenticate with it, then sign in (silent) as
  // the account the authentication gave. Whether the player signed in.
  bool SignInWith(std::shared_ptr<const ExplicitLoginData> login);

  // Carries out the one restart requested since the last start: the services stop in reverse
  // order of registration and fresh ones start over the same stores, then the road runs with the
  // restart's explicit login, if any. Whether a restart was requested and the player signed in.
  bool Restart();

  // The player's model; none before sign-in.
  std::shared_ptr<Wrapper> Player();
  // The account the device is logged in as; 0 for none.
  int64_t AccountId();
  // The session of the last sign-in; empty for none.
  std::string Session() const;
  // The user thread's ticks so far (one normalization each).
  size_t Ticks() const;
  // Lets `ms` pass on the timer schedule in tick-sized steps.
  void Advance(int64_t ms);
  // How often a record of type T was saved to `store`.
  template <class T>
  static size_t SavesOf(const core::test::RecordingSettingsStorage& store) {
    size_t count = 0;
    for (const auto& save : store.Saves()) count += save.TypeName == T::kSettingName ? 1 : 0;
    return count;
  }

  static std::shared_ptr<core::ClientSettingsService> MakeSignInSettings(const std::string& url);

  // Made by the constructor (login_run_fixture.cc), so that each test unit does not compile
  // their making.
  const bool _debugLogged;
  const bool _infoLogged;
  std::shared_ptr<core::ClientSettingsService> settings;
  std::shared_ptr<core::test::RecordingAppBackend> backend;
  std::shared_ptr<RestartService> restartService;
  std::shared_ptr<RecordingSocialPlatformsService> platforms;
  std::shared_ptr<platform::test::ScriptedFacebookSdk> facebookSdk;
  std::shared_ptr<FacebookService> facebook;
  std::exception_ptr lastError;  // of the last road

 private:
  template <class T>
  using Slot = core::test::ScopedService<T>;

  // A start of the client: the model loads the device state from the stores, the agreement
  // service its record; the server settings of the last run are gone.
  void Start();
  void Stop();

  Slot<core::ClientSettingsService> _settingsSlot;
  Slot<IRestartService> _restartSlot;
  Slot<ISocialPlatformsService> _platformsSlot;
  Slot<IFacebookService> _facebookSlot;
  // What the user thread's ticks reach.
  Slot<IAutoRefresh> _autoRefresh;
  Slot<IActivityConfirmer> _confirmer;
  Slot<DailyUpdates> _dailyUpdates;
  Slot<IAllianceLoader> _allianceLoader;
  Slot<platform::engine::IProfiler> _profiler;
  Slot<IUserAgreementService> _userAgreementSlot;
  Slot<IUserThread> _userThreadSlot;

 protected:
  // Made anew at each start.
  std::shared_ptr<UserAgreementService> userAgreement;
  std::shared_ptr<UserThread> userThread;
  std::shared_ptr<SessionRestarter> restarter;

 private:
  int _restartsDone = 0;
};

}  // namespace game::test
