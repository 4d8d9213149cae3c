#pragma once

// The view model of "NetworkStatusPopup", shown when the device has no network. Retry asks for
// an application restart when the engine reports a reachable network, and pauses the button for
// ten seconds with a countdown in its text; Exit quits.
//
// Threads: main thread. The countdown timer fires on a pool thread; each tick hands itself to
// the main thread with a weak_ptr, and a tick of a disposed timer (Exit, OnDisabled) does
// nothing there, so no property is set from another thread and nothing runs after the popup.

#include <cstdint>
#include <memory>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "core/models/timers/timer_interfaces.h"
#include "core/view_models/command.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/restart_service.h"
#include "game/view_models/common/application_quit_service.h"
#include "game/view_models/common/network_status_popup_navigation.h"

namespace game {

class NetworkStatusPopupViewModel final
    : public core::WindowSimpleViewModel<NetworkStatusPopupNavigation> {
 public:
  static constexpr int32_t kRetryPauseSeconds = 10;

  core::StringProperty ButtonTimer;
  core::BoolProperty RetryAvailable;

  VIEW_MODEL(NetworkStatusPopupViewModel, core::WindowSimpleViewModel<NetworkStatusPopupNavigation>,
             VM_FIELD(ButtonTimer), VM_FIELD(RetryAvailable), VM_COMMAND(Retry), VM_COMMAND(Exit))

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void Retry();
  void Exit();
  // On the main thread: restart when the network is reachable again.
  void Reconnect();
  // On the main thread, for the timer of `generation` only.
  void Tick(uint64_t generation);
  void DisposeTimer();

  std::shared_ptr<core::ITimer> _timer;
  uint64_t _timerGeneration = 0;  // of the current timer; a tick of an older one is dropped
  int32_t _timeLeft = 0;
  core::Dep<IApplicationQuitService> _quit = core::PullRequired<IApplicationQuitService>();
  core::Dep<core::IMainThreadEvents> _mainThreadEvents =
      core::PullRequired<core::IMainThreadEvents>();
  core::Dep<IRestartService> _restart = core::PullRequired<IRestartService>();
  core::Dep<core::ITimerFactory> _timerFactory = core::PullRequired<core::ITimerFactory>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
