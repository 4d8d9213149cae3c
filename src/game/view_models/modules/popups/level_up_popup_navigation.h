#pragma once

// The hero's new level: the window "LevelUpPopup" on the HUD layer, shown through the
// notification window service.

#include <memory>

#include "core/app/services.h"
#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/window_navigation.h"
#include "core/view_models/navigation/window_service.h"

namespace game {

class LevelUpPopupNavigation final : public core::WindowNavigation<LevelUpPopupNavigation> {
 public:
  LevelUpPopupNavigation() : WindowNavigation("LevelUpPopup", core::LayerId::HUD) {}

 protected:
  std::shared_ptr<core::IWindowService> WindowService() const override {
    return _notificationWindowService.Get();
  }

 private:
  core::Dep<core::INotificationWindowService> _notificationWindowService =
      core::PullRequired<core::INotificationWindowService>();
};

}  // namespace game
