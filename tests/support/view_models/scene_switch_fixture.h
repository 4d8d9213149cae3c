#pragma once

// A fixture for the scene navigations and the scene switch screen: the gameplay view-model
// fixture (the real composite model, refresh queue and view queues, the test thread as main
// thread) with the local server's new player signed in (SignInWorld: its home sector current,
// the served static data), recording window services, scene, bundle and screen services, a
// recording sound service and game notifications, a recording command error service, timers on
// a ManualTimerSchedule (`timers`), and a recording network factory (`network`) for the game
// commands the navigations run. TearDown stops the application, then drops what the stand-ins
// hold (requests, loadings), which keeps navigations alive.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/models/analytics/firebase_service.h"
#include "core/models/commands/i_error_classifier.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "core/models/timers/custom_timer_factory.h"
#include "core/models/timers/timer_interfaces.h"
#include "core/view_models/navigation/scene_service.h"
#include "core/view_models/navigation/window_service.h"
#include "game/models/common/bundles/bundle_service.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/network/network_cmd_factory.h"
#include "game/view_models/common/screen_service.h"
#include "support/fake_error_classifier.h"
#include "support/manual_timer_schedule.h"
#include "support/recording_bundle_service.h"
#include "support/recording_firebase_service.h"
#include "support/recording_game_notifications.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_network_cmd_factory.h"
#include "support/recording_screen_service.h"
#include "support/recording_sound_service.h"
#include "support/scoped_service.h"
#include "support/view_models/gameplay_view_model_test_app.h"
#include "support/view_models/recording_scene_service.h"
#include "support/view_models/recording_window_service.h"

namespace game::test {

class SceneSwitchFixture : public GameplayViewModelTestApp {
 protected:
  // Defined in scene_switch_fixture.cc, compiled once.
  SceneSwitchFixture();
  ~SceneSwitchFixture() override;

  void TearDown() override;

  // Stores the local server's new player, its data changed by `adjust` first (none: in its home
  // sector), and runs a frame.
  void SignInWorld(const std::function<void(UserGameData&)>& adjust = {});
  // A sign-in reply ("l" and "s") with the local server's new player and static data, at the
  // fixture clock's time; `gameSettings` is the reply's "f" object.
  std::string StandInSignInReplyJson(bool isNewUser, int32_t lastClientVersion,
                                     const std::string& gameSettings) const;
  // Lets `seconds` pass on the timers' schedule, then runs a frame.
  void AdvanceTimers(double seconds);

  template <class T>
  using Slot = core::test::ScopedService<T>;
  using Kind = core::test::RecordingWindowService::Kind;

  std::shared_ptr<core::test::RecordingWindowService> forms;
  std::shared_ptr<core::test::RecordingWindowService> singleForms;
  std::shared_ptr<core::test::RecordingWindowService> popups;
  std::shared_ptr<core::test::RecordingSceneService> scenes;
  std::shared_ptr<RecordingBundleService> bundles;
  std::shared_ptr<RecordingScreenService> screen;
  std::shared_ptr<RecordingSoundService> sound;
  std::shared_ptr<RecordingGameNotifications> notifications;
  std::shared_ptr<core::test::RecordingLogicCmdErrorService> errors;
  std::shared_ptr<test_support::RecordingFirebaseService> analytics;
  std::shared_ptr<RecordingNetworkCmdFactory> network;
  std::shared_ptr<ServerSettingsService> serverSettings;
  std::shared_ptr<StaticDataService> statics;
  core::test::ManualTimerSchedule timers;

 private:
  Slot<core::IFormService> _formSlot;
  Slot<core::ISingleFormService> _singleFormSlot;
  Slot<core::IPopupService> _popupSlot;
  Slot<core::ISceneService> _sceneSlot;
  Slot<IBundleService> _bundleSlot;
  Slot<IScreenService> _screenSlot;
  Slot<ISoundService> _soundSlot;
  Slot<IGameNotificationService> _notificationSlot;
  Slot<core::ILogicCmdErrorService> _errorSlot;
  Slot<core::IFirebaseService> _analyticsSlot;
  Slot<core::IErrorClassifier> _classifierSlot;
  Slot<INetworkCmdFactory> _networkSlot;
  Slot<ServerSettingsService> _serverSettingsSlot;
  Slot<IStaticDataService> _staticSlot;
  Slot<core::ITimerFactory> _timerSlot;
};

}  // namespace game::test
