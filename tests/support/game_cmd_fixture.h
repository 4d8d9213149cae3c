#pragma once

// The services game, user and alliance commands pull at construction, as stand-ins in the
// registry slots for one test: a model with cluster 1 current (segments "seg0.test" and
// "seg1.test:8443"), secure credentials and default client settings (the settings read are
// dropped at the end), a recording normalizer and error service, a real user command queue over
// a fake long poll, and the main thread as the test's thread. GameCmdServices holds them for
// fixtures that derive from another test base; GameCmdFixture is the plain fixture.

#include <gtest/gtest.h>

#include <memory>

#include "core/models/commands/logic_cmd_error_service.h"
#include "core/models/guards/guard_service.h"
#include "core/models/settings/client_settings_service.h"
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
#include "support/fake_composite_model.h"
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
  std::shared_ptr<core::test::FakeMainThread> mainThread;
  std::shared_ptr<core::test::FakeMainThreadEvents> events;
  std::shared_ptr<core::test::RecordingLogicCmdErrorService> errorService;
  std::shared_ptr<FakeCompositeModelService> models;
  std::shared_ptr<FakeCompositeModel> model;
  std::shared_ptr<ServerSettingsService> settings;
  std::shared_ptr<core::ClientSettingsService> clientSettings;
  std::shared_ptr<RecordingNormalizer> normalizer;
  std::shared_ptr<FakeAutoRefresh> autoRefresh;
  std::shared_ptr<UserLogicCmdQueue> queue;

 private:
  Slot<core::IMainThread> _mainThreadSlot;
  Slot<core::IMainThreadEvents> _eventsSlot;
  Slot<core::ILogicCmdErrorService> _errorServiceSlot;
  Slot<core::IGuardService<ILoginModelReadonly>> _loginSlot;
  Slot<core::IGuardService<IGameplayModel>> _gameplaySlot;
  Slot<core::IGuardService<IGameplayModelReadonly>> _readonlySlot;
  Slot<ServerSettingsService> _settingsSlot;
  Slot<core::ClientSettingsService> _clientSettingsSlot;
  Slot<IStaticDataService> _staticSlot;
  Slot<ITimeService> _timeSlot;
  Slot<INormalizer> _normalizerSlot;
  Slot<IUserLogicCmdQueue> _queueSlot;
  Slot<INetworkCmdFactory> _factorySlot;
};

class GameCmdFixture : public ::testing::Test, protected GameCmdServices {};

}  // namespace game::test
