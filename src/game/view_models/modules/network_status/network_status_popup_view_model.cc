/*
 * Drives a popup whose retry button locks itself, counts down and unlocks again. Retry starts a
 * one-second timer and, separately, posts one connection check to the main thread; the countdown
 * runs whatever that check finds. Each timer gets a new generation number that travels with its
 * ticks, so that Tick can tell a late tick from a current one.
 */
#include "game/view_models/modules/network_status/network_status_popup_view_model.h"

#include <chrono>
#include <string>

#include "base/format.h"
#include "game/view_models/common/dialog_button.h"
#include "plugins/native_utils/native_utils.h"

namespace game {
namespace {

std::string RetryText(core::ILocalization& localization) {
  return localization.Localize(DialogButtonExtensions::ToLocalizationKey(DialogButton::Retry));
}

}  // namespace

void NetworkStatusPopupViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  RetryAvailable.Set(true);
  ButtonTimer.Set(RetryText(*_localization));
}

void NetworkStatusPopupViewModel::OnDisabled() {
  DisposeTimer();
  WindowSimpleViewModel::OnDisabled();
}

void NetworkStatusPopupViewModel::Retry() {
  // Ignores a press during the pause, which would otherwise restart the countdown and post another
  // check.
  if (!RetryAvailable.Value()) return;
  RetryAvailable.Set(false);
  _timeLeft = kRetryPauseSeconds;
  DisposeTimer();
  const uint64_t generation = ++_timerGeneration;
  // The popup owns the timer and the timer holds the callback, so a strong pointer here would form
  // a cycle and keep the popup alive.
  std::weak_ptr<NetworkStatusPopupViewModel> weak = WeakFrom(this);
  std::weak_ptr<core::IMainThreadEvents> mainThreadEvents = _mainThreadEvents.Get();
  _timer = _timerFactory->Create(
      [weak, mainThreadEvents, generation](core::ITimer&) {
        auto events = mainThreadEvents.lock();
        if (!events || weak.expired()) return;
        events->DispatchOrEnqueue("NetworkStatusPopup.Tick", [weak, generation] {
          if (auto self = weak.lock()) self->Tick(generation);
        });
      },
      base::Ticks(0), std::chrono::seconds(1));
  _mainThreadEvents->DispatchOrEnqueue("RetryNetworkCheck", [weak] {
    if (auto self = weak.lock()) self->Reconnect();
  });
}

void NetworkStatusPopupViewModel::Reconnect() {
  const plugins::NetworkType state = plugins::NativeUtils::EngineNetworkState();
  // An undefined state counts as no network. Nothing is rescheduled here, so the next check needs
  // another press of Retry.
  if (state == plugins::NetworkType::NotReachable || state == plugins::NetworkType::Undefined) {
    return;
  }
  _restart->RequestRestart(RestartParameters::Default());
}

void NetworkStatusPopupViewModel::Tick(uint64_t generation) {
  // A tick may already be queued when its timer is disposed. The null test drops it if no timer
  // followed; the generation test drops it if one did, such as a tick of generation 1 arriving
  // after Retry has moved on to 2.
  if (!_timer || generation != _timerGeneration) return;
  --_timeLeft;
  // Starting from 10, the first tick shows "(9)", the ninth shows "(1)", and the tenth restores
  // the plain text and unlocks the button.
  if (_timeLeft <= 0) {
    DisposeTimer();
    ButtonTimer.Set(RetryText(*_localization));
    RetryAvailable.Set(true);
    return;
  }
  ButtonTimer.Set(RetryText(*_localization) + base::Format(" ({0})", _timeLeft));
}

void NetworkStatusPopupViewModel::Exit() {
  DisposeTimer();
  _quit->Quit();
}

// Does nothing without a timer, so the callers need not check, and OnDisabled can follow Exit or a
// finished countdown.
void NetworkStatusPopupViewModel::DisposeTimer() {
  if (!_timer) return;
  _timer->Dispose();
  _timer.reset();
}

}  // namespace game
