#pragma once

// The services game, user and alliance commands pull at construction, as stand-ins in the
// registry slots for one test: a model with cluster 1 current (segments "seg0.test" and
// "seg1.test:8443"), secure credentials (the settings read are dropped at the end), a recording
// normalizer and error service, a real user command queue over a fake long poll, and the main
// thread as the test's thread. GameCmdServices holds them for fixtures that derive from another
// test base; GameCmdFixture is the plain fixture.

#include <gtest/gtest.h>

#include <memory>

#include "core/models/commands/logic_cmd_error_service.h"
#include "core/models/guards/guard_service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/login/auth_server_credentials.h"
#include "game/models/network/network_cmd_factory.h"
#include "logging/log_manager.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_gameplay_model.h"
#include "support/fake_main_thread.h"
#include "support/log_capture.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/scoped_service.h"

namespace game::test {

class GameCmdServices {
 protected:
  template <class T>
  using Slot = core::test::ScopedService<T>;

  // Defined in game_cmd_fixture.cc, with the members' construction, so that a test unit does not
  // compile them again.
  GameCmdServices();
  // The settings cache is shared by every instance of a settings service: what this test read
  // must not reach the next.
  ~GameCmdServices();
  GameCmdServices(const GameCmdServices&) = delete;
  GameCmdServices& operator=(const GameCmdServices&) = delete;

  CallLog log;
  test_support::LogCapture logs;
  std::shared_ptr<core::test::FakeMainThread> mainThread =
      std::make_shared<core::test::FakeMainThread>();
  std::shared_ptr<core::test::FakeMainThreadEvents> events =
      std::make_shared<core::test::FakeMainThreadEvents>(mainThread);
  std::shared_ptr<core::test::RecordingLogicCmdErrorService> errorService =
      std::make_shared<core::test::RecordingLogicCmdErrorService>();
  std::shared_ptr<FakeCompositeModelService> models =
      std::make_shared<FakeCompositeModelService>(log);
  std::shared_ptr<FakeCompositeModel> model = models->Model();
  std::shared_ptr<ServerSettingsService> settings = ServerSettingsService::Create();
  std::shared_ptr<RecordingNormalizer> normalizer = std::make_shared<RecordingNormalizer>(log);
  std::shared_ptr<FakeAutoRefresh> autoRefresh = std::make_shared<FakeAutoRefresh>();
  std::shared_ptr<UserLogicCmdQueue> queue = std::make_shared<UserLogicCmdQueue>(autoRefresh);

 private:
  struct Time final : ITimeService {
    base::DateTime UtcNow() const override { return base::DateTime::UtcNow(); }
  };

  Slot<core::IMainThread> _mainThreadSlot{mainThread};
  Slot<core::IMainThreadEvents> _eventsSlot{events};
  Slot<core::ILogicCmdErrorService> _errorServiceSlot{errorService};
  Slot<core::IGuardService<ILoginModelReadonly>> _loginSlot{
      std::shared_ptr<core::IGuardService<ILoginModelReadonly>>(models, &models->Login())};
  Slot<core::IGuardService<IGameplayModel>> _gameplaySlot{
      std::shared_ptr<core::IGuardService<IGameplayModel>>(models, &models->Gameplay())};
  Slot<core::IGuardService<IGameplayModelReadonly>> _readonlySlot{
      std::shared_ptr<core::IGuardService<IGameplayModelReadonly>>(models,
                                                                   &models->GameplayReadonly())};
  Slot<ServerSettingsService> _settingsSlot{settings};
  Slot<IStaticDataService> _staticSlot{std::make_shared<StaticDataService>()};
  Slot<ITimeService> _timeSlot{std::make_shared<Time>()};
  Slot<INormalizer> _normalizerSlot{normalizer};
  Slot<IUserLogicCmdQueue> _queueSlot{queue};
  Slot<INetworkCmdFactory> _factorySlot{std::make_shared<NetworkCmdFactory>()};
};

class GameCmdFixture : public ::testing::Test, protected GameCmdServices {};

}  // namespace game::test
