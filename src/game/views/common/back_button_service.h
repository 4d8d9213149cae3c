#pragma once

// The platform's back key (the input button "Cancel"): when no form and no popup is open and the
// application is not paused, it asks in an alert popup whether to leave the game; Yes quits, and
// closing the question posts the sound filters' reset. A press reported in two frames in a row is
// handled once. Main thread (the engine's frame callback).

#include <memory>
#include <string_view>

#include "base/task.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/navigation/window_service.h"
#include "core/views/component_service.h"
#include "game/models/common/sound/sound_service.h"
#include "game/views/common/application_quit_service.h"
#include "game/views/common/joystick_service.h"
#include "platform/engine/component_registry.h"

namespace game {

class IBackButtonService {
 public:
  virtual ~IBackButtonService() = default;
};

class BackButtonService final : public core::ComponentService, public IBackButtonService {
 public:
  static constexpr std::string_view BackButtonName = "Cancel";

  ENGINE_COMPONENT(BackButtonService, Component);

 protected:
  void GetServices(core::Services& services) override;
  base::Task OnInitialize() override;
  void OnPause() override { _isPaused = true; }
  void OnResume() override { _isPaused = false; }
  base::Task OnUninitialize() override;
  void OnUpdate() override;

 private:
  bool IsBackJustPressed();
  void AskToQuit();

  bool _isPaused = false;
  bool _isSameJoystickEvent = false;
  bool _working = false;  // between initialization and uninitialization
  core::Dep<core::IFormService> _formService;
  core::Dep<core::IPopupService> _popupService;
  core::Dep<core::ILocalization> _localization;
  // Optional until its service is registered: without it the engine's input button is asked.
  core::Dep<IJoystickService> _joystickService;
  core::Dep<IApplicationQuitService> _applicationQuitService;
  core::Dep<ISoundService> _soundService;
};

}  // namespace game
