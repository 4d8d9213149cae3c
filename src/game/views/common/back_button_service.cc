/*
 * Polls for the back press once per frame and turns an accepted one into a quit question. OnUpdate
 * filters out paused, stopped and repeated-press frames, then yields to an open form or popup
 * before calling AskToQuit. The popup's handlers run later, so they check again that the service
 * is alive and working.
 */
#include "game/views/common/back_button_service.h"

#include <optional>

#include "game/models/common/sound_event_id.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "platform/engine/input.h"

namespace game {

void BackButtonService::GetServices(core::Services& services) {
  ComponentService::GetServices(services);
  services.PullRequired(_formService);
  services.PullRequired(_popupService);
  services.PullRequired(_localization);
  services.PullRequired(_applicationQuitService);
  services.Pull(_joystickService);
  services.PullRequired(_soundService);
}

base::Task BackButtonService::OnInitialize() {
  _working = true;
  return ComponentService::OnInitialize();
}

base::Task BackButtonService::OnUninitialize() {
  _working = false;
  return ComponentService::OnUninitialize();
}

// The joystick service, when present, decides alone; the engine's button is then not asked as
// well.
bool BackButtonService::IsBackJustPressed() {
  if (auto joystick = _joystickService.Get()) return joystick->IsJustPressed(BackButtonName);
  return platform::engine::Input::GetButtonDown(BackButtonName);
}

void BackButtonService::OnUpdate() {
  if (_isPaused || !_working) return;
  // A repeat clears the flag, so a press reported in frames 1, 2 and 3 is accepted in 1, dropped
  // in 2 and accepted again in 3.
  if (!IsBackJustPressed() || _isSameJoystickEvent) {
    _isSameJoystickEvent = false;
    return;
  }
  // Set before the window check, so a press made while a form is open also counts, and its repeat
  // cannot raise the question just after that form closes.
  _isSameJoystickEvent = true;
  if (_formService->Current() || _popupService->Current()) return;
  AskToQuit();
}

void BackButtonService::AskToQuit() {
  auto navigation = std::make_shared<AlertPopupNavigation>();
  navigation->Buttons = DialogButton::Yes | DialogButton::No;
  navigation->Description = _localization->Localize("l10n:internal/exit-popup/exit#label");
  navigation->IsCancellable = false;
  // The handlers hold the service weakly and do nothing once it has stopped.
  std::weak_ptr<BackButtonService> weak =
      std::static_pointer_cast<BackButtonService>(shared_from_this());
  navigation->IfClick([weak](AlertPopupNavigation&, DialogButton button) {
    auto self = weak.lock();
    if (!self || !self->_working || button != DialogButton::Yes) return;
    if (auto quit = self->_applicationQuitService.Get()) quit->Quit();
  });
  navigation->IfClose([weak](AlertPopupNavigation&) {
    auto self = weak.lock();
    if (!self || !self->_working) return;
    self->_soundService->PostEvent(SoundEventId::ResetFilters, std::nullopt);
  });
  navigation->Open();
}

}  // namespace game
