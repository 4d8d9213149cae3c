#pragma once

// The developers' tools' service holder: an engine component on the start scene's "App" object,
// registered first among the view services, that holds the popup and form services the admin
// windows open with. Injection only: no frame work. Main thread only.

#include <memory>

#include "core/app/services.h"
#include "core/view_models/navigation/window_service.h"
#include "core/views/component_service.h"
#include "platform/engine/component_registry.h"

namespace game {

class AdminService final : public core::ComponentService {
 public:
  ENGINE_COMPONENT(AdminService, Component);

  // Empty before the service is initialised.
  std::shared_ptr<core::IPopupService> PopupService() const { return _popupService.Get(); }
  std::shared_ptr<core::IFormService> FormService() const { return _formService.Get(); }

 protected:
  void GetServices(core::Services& services) override;

 private:
  core::Dep<core::IPopupService> _popupService;
  core::Dep<core::IFormService> _formService;
};

}  // namespace game
