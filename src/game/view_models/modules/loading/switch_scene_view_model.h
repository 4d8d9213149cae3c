#pragma once

// The scene switch form: at enable it pauses the AI and the in-game notifications, closes the
// forms, moves the audio listener to the popups' layer, fills the scene card and the tip from the
// player's current scene and starts the close timer; its view pushes SwitchScene once it has
// faded in, which opens the current scene (the map, or the location with its bundle download
// shown by LocationLoadingProgress). The form closes at the later of TimeoutSeconds after enable
// and the scene's opening; then the notifications resume and the AI runs again. A scene request
// that the scene service drops before it opened, and every failure of the switch, go to the
// command error service (kind Game, "SwitchScene"), and so does a scene that has not opened
// SceneOpenTimeoutSeconds after its request; the form then stays under the error popup.
//
// Ownership: the view model holds the close timer and the scene navigation; their callbacks
// reach it weakly. Threads: main thread; the timer fires on a pool thread and hands itself over
// through the main-thread events, and the close waits for both main-thread flags (time passed,
// scene opened), so no thread blocks. Disabling disposes the timer, and a hand-over still queued
// from an earlier opening finds its generation gone.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "core/app/services.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "core/models/guards/guard_service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "core/models/timers/timer_interfaces.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/navigation/window_service.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/view_models/common/ai_service.h"
#include "game/view_models/modules/loading/loading_tip_view_model.h"
#include "game/view_models/modules/loading/navigation/switch_scene_popup_navigation.h"
#include "game/view_models/modules/loading/scene_loading_view_model.h"
#include "game/view_models/modules/scenes/location_loading_progress_view_model.h"

namespace game {

class SwitchSceneViewModel final : public core::WindowSimpleViewModel<SwitchScenePopupNavigation> {
 public:
  // The least time the form stays open.
  static constexpr int32_t TimeoutSeconds = 4;
  // A scene not opened this long after its request is reported as a timeout.
  static constexpr int32_t SceneOpenTimeoutSeconds = 120;

  std::shared_ptr<LoadingTipViewModel> Tip = std::make_shared<LoadingTipViewModel>();
  std::shared_ptr<SceneLoadingViewModel> Scene = std::make_shared<SceneLoadingViewModel>();
  std::shared_ptr<LocationLoadingProgressViewModel> LocationLoadingProgress =
      std::make_shared<LocationLoadingProgressViewModel>();

  VIEW_MODEL(SwitchSceneViewModel, core::WindowSimpleViewModel<SwitchScenePopupNavigation>,
             VM_FIELD(Tip), VM_FIELD(Scene), VM_FIELD(LocationLoadingProgress),
             VM_COMMAND(SwitchScene))

  // A view model dropped without a disable leaves no armed timer behind.
  ~SwitchSceneViewModel() override { DisposeTimer(); }

  // Opens the player's current scene; pushed by the form's view.
  void SwitchScene();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void CreateCloseTimer();
  // The watchdog of the scene request `sceneName`, on the timers' schedule.
  void StartSceneWatchdog(const std::string& sceneName);
  // Main thread, from the watchdog's hand-over.
  void OnSceneTimedOut(uint64_t generation, const std::string& sceneName);
  // A timer whose firing hands `action` to the main thread, for this opening only.
  std::shared_ptr<core::ITimer> CreateMainThreadTimer(
      int32_t seconds, std::function<void(SwitchSceneViewModel&, uint64_t)> action);
  // Main thread, from the timer's hand-over of the opening `generation`.
  void OnTimeoutPassed(uint64_t generation);
  void OnSceneOpened();
  // Closes once both the time has passed and the scene has opened.
  void HandleCloseForm();
  void OnError(const std::exception_ptr& e);
  void SetAiPaused(bool paused);
  void DisposeTimer();

  core::Dep<core::IGuardService<IGameplayModelReadonly>> _models =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ILogicCmdErrorService> _errorService =
      core::PullRequired<core::ILogicCmdErrorService>();
  core::Dep<core::ITimerFactory> _timerFactory = core::PullRequired<core::ITimerFactory>();
  core::Dep<ISoundService> _sound = core::PullRequired<ISoundService>();
  // Optional until the AI's service is registered: the switch then leaves the AI alone.
  core::Dep<IAiService> _ai = core::Pull<IAiService>();
  core::Dep<IGameNotificationService> _notifications =
      core::PullRequired<IGameNotificationService>();
  core::Dep<core::IFormService> _formService = core::PullRequired<core::IFormService>();
  core::Dep<core::IMainThreadEvents> _mainThreadEvents =
      core::PullRequired<core::IMainThreadEvents>();

  std::shared_ptr<core::ITimer> _timer;
  std::shared_ptr<core::ITimer> _watchdog;
  std::shared_ptr<core::INavigation> _sceneNavigation;
  uint64_t _generation = 0;  // of the current opening
  bool _timeoutPassed = false;
  bool _sceneOpened = false;
  bool _closed = false;
};

}  // namespace game
