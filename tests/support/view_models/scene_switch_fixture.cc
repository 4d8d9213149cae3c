#include "support/view_models/scene_switch_fixture.h"

#include <chrono>
#include <memory>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/static_data.h"
#include "support/served_static_data.h"

namespace game::test {

SceneSwitchFixture::SceneSwitchFixture()
    : forms(std::make_shared<core::test::RecordingWindowService>(Kind::Form, mainThreadEvents)),
      singleForms(
          std::make_shared<core::test::RecordingWindowService>(Kind::SingleForm, mainThreadEvents)),
      popups(std::make_shared<core::test::RecordingWindowService>(Kind::Popup, mainThreadEvents)),
      scenes(std::make_shared<core::test::RecordingSceneService>()),
      bundles(std::make_shared<RecordingBundleService>()),
      screen(std::make_shared<RecordingScreenService>()),
      sound(std::make_shared<RecordingSoundService>()),
      notifications(std::make_shared<RecordingGameNotifications>()),
      errors(std::make_shared<core::test::RecordingLogicCmdErrorService>()),
      analytics(std::make_shared<test_support::RecordingFirebaseService>()),
      network(std::make_shared<RecordingNetworkCmdFactory>()),
      serverSettings(ServerSettingsService::Create()),
      statics(std::make_shared<StaticDataService>()),
      _formSlot(forms),
      _singleFormSlot(singleForms),
      _popupSlot(popups),
      _sceneSlot(scenes),
      _bundleSlot(bundles),
      _screenSlot(screen),
      _soundSlot(sound),
      _notificationSlot(notifications),
      _errorSlot(errors),
      _analyticsSlot(analytics),
      _classifierSlot(std::make_shared<core::test::FakeErrorClassifier>()),
      _networkSlot(network),
      _serverSettingsSlot(serverSettings),
      _staticSlot(statics),
      _timerSlot(std::make_shared<core::CustomTimerFactory>(timers.Schedule())) {
  statics->Set(ServedStaticData());
}

// Runs while the slots still exist, since members are destroyed after this body.
SceneSwitchFixture::~SceneSwitchFixture() { serverSettings->Clear(); }

void SceneSwitchFixture::TearDown() {
  GameplayViewModelTestApp::TearDown();
  // Calls Closed on each request still open; a service already shut down has an empty chain and
  // does nothing more.
  for (const auto& service : {forms, singleForms, popups}) service->Shutdown();
  scenes->Reset();
  bundles->Reset();
}

void SceneSwitchFixture::AdvanceTimers(double seconds) {
  // The cast cuts `seconds` down to whole ticks, dropping any smaller fraction.
  timers.Advance(std::chrono::duration_cast<base::Ticks>(std::chrono::duration<double>(seconds)));
  Frame();
}

}  // namespace game::test
