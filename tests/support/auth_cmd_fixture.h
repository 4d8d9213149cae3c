#pragma once

// The device-state commands of the authentication server end to end: the real composite model
// loading its state from recording local and cloud stores, the real transport, and a
// LoopbackAuthServer over the local server's handlers. The chain hops between the executor and
// the main thread; Run pumps both until the command has finished (bounded, real I/O only).
//
//   class LinkTest : public game::test::AuthCmdFixture {};
//   TEST_F(LinkTest, X) {
//     ASSERT_TRUE(Authenticate());  // the device becomes a guest
//     auto outcome = Run(std::make_shared<ConnectToAppleCmd>("t", std::nullopt));
//   }

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/models/network/logic_exception.h"
#include "core/models/network/network_cmd_coordinator.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/dynamic_cloud_settings_service.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/commands/authenticate_cmd.h"
#include "game/models/login/local_game_settings.h"
#include "game/models/network/game_server_url.h"
#include "game/models/network/network_cmd_factory.h"
#include "game/models/network/signature_seed_provider.h"
#include "support/fake_device_service.h"
#include "support/log_capture.h"
#include "support/loopback_auth_server.h"
#include "support/loopback_game_server.h"
#include "support/recording_event_queue.h"
#include "support/recording_facebook_service.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_push_notification_service.h"
#include "support/recording_restart_service.h"
#include "support/recording_settings_storage.h"
#include "support/transport_fixture.h"

namespace game::test {

class AuthCmdFixture : public core::test::TransportFixture {
 protected:
  // Out of line (auth_cmd_fixture.cc), with the members' making and ending, so that each test
  // unit does not compile them again.
  AuthCmdFixture();
  ~AuthCmdFixture() override;

  // What one run of a command gave; the callbacks are counted.
  struct Outcome {
    int starting = 0;
    int ok = 0;
    int error = 0;
    int finished = 0;
    std::exception_ptr exception;
  };

  // Executes `cmd`; the outcome fills in as its callbacks come. TCmd is a logic command with
  // IfStarting/IfOk/IfError/IfFinished.
  template <class TCmd>
  std::shared_ptr<Outcome> Start(const std::shared_ptr<TCmd>& cmd) {
    auto outcome = std::make_shared<Outcome>();
    cmd->IfStarting([outcome] { ++outcome->starting; })
        .IfOk([outcome] { ++outcome->ok; })
        .IfError([outcome, raw = cmd.get()] {
          ++outcome->error;
          outcome->exception = raw->Exception();
        })
        .IfFinished([outcome] { ++outcome->finished; });
    cmd->Execute();
    return outcome;
  }

  // Executes `cmd` and waits for its finish.
  template <class TCmd>
  Outcome Run(const std::shared_ptr<TCmd>& cmd) {
    auto outcome = Start(cmd);
    EXPECT_TRUE(RunToEnd([&] { return outcome->finished > 0; }));
    DrainMainThread();
    return *outcome;
  }

  // A start of the client: a new model loads the state from the stores.
  void StartModel();

  // The device authenticates: a new device becomes a guest of the loopback world.
  bool Authenticate();

  // Pumps the executor and the main thread until neither has work, then checks `done`; bounded.
  bool RunToEnd(const std::function<bool()>& done);

  AuthWrapper& Auth();

  // The code of a LogicException; -1 for any other.
  static int32_t CodeOf(const std::exception_ptr& e);

  // Game requests are signed with the loopback game server's pre-seeds and may go over its plain
  // http.
  static std::shared_ptr<core::ClientSettingsService> MakeSettings(const std::string& url);

  test_support::LogCapture logs;
  test_support::LoopbackAuthServer auth;
  std::shared_ptr<core::ClientSettingsService> clientSettings = MakeSettings(auth.Url());
  std::shared_ptr<core::NetworkCmdCoordinator> coordinator =
      std::make_shared<core::NetworkCmdCoordinator>();
  std::shared_ptr<core::test::RecordingLogicCmdErrorService> errors =
      std::make_shared<core::test::RecordingLogicCmdErrorService>();
  std::shared_ptr<ServerSettingsService> serverSettings = ServerSettingsService::Create();
  std::shared_ptr<core::test::RecordingSettingsStorage> localStore =
      std::make_shared<core::test::RecordingSettingsStorage>();
  std::shared_ptr<core::test::RecordingSettingsStorage> cloudStore =
      std::make_shared<core::test::RecordingSettingsStorage>();
  std::shared_ptr<RecordingRestartService> restarts = std::make_shared<RecordingRestartService>();
  std::shared_ptr<test_support::FakeDeviceService> deviceService =
      std::make_shared<test_support::FakeDeviceService>();
  std::shared_ptr<CompositeModelService> models = std::make_shared<CompositeModelService>();
  std::shared_ptr<core::test::RecordingEventQueue<ILoginModelReadonly>> events =
      std::make_shared<core::test::RecordingEventQueue<ILoginModelReadonly>>();
  std::shared_ptr<RecordingPushNotificationService> pushNotifications =
      std::make_shared<RecordingPushNotificationService>();

  // Saved records stay in the services' shared slots: empty them around each test.
  static void ForgetSavedRecords();

 private:
  core::test::ScopedService<core::IEventQueue<ILoginModelReadonly>> _events{events};
  core::test::ScopedService<core::ClientSettingsService> _settingsService{clientSettings};
  core::test::ScopedService<core::NetworkCmdCoordinator> _coordinatorService{coordinator};
  core::test::ScopedService<core::ILogicCmdErrorService> _errorService{errors};
  core::test::ScopedService<ServerSettingsService> _serverSettingsService{serverSettings};
  core::test::ScopedService<INetworkCmdFactory> _factory{std::make_shared<NetworkCmdFactory>()};
  core::test::ScopedService<IDynamicLocalSettingsService> _local{
      std::make_shared<DynamicLocalSettingsService>(localStore)};
  core::test::ScopedService<IDynamicCloudSettingsService> _cloud{
      std::make_shared<DynamicCloudSettingsService>(cloudStore)};
  core::test::ScopedService<IRestartService> _restartService{restarts};
  core::test::ScopedService<IFacebookService> _facebookService{
      std::make_shared<RecordingFacebookService>()};
  core::test::ScopedService<plugins::IDeviceService> _deviceService{deviceService};
  core::test::ScopedService<core::IGuardService<ILoginModel>> _login{models};
  core::test::ScopedService<core::IGuardService<ILoginModelReadonly>> _loginReadonly{models};
  core::test::ScopedService<IPushNotificationService> _pushNotifications{pushNotifications};
};

}  // namespace game::test
