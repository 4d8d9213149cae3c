#pragma once

// The short notice that server commands keep failing: the window "BadConnectionPopup" on the
// Tooltips layer, shown through the notification window service. Its view shows the localised
// Description and closes itself after CloseDelaySeconds.

#include <memory>
#include <string_view>

#include "core/app/services.h"
#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/window_navigation.h"
#include "core/view_models/navigation/window_service.h"

namespace game {

class BadConnectionPopupNavigation final
    : public core::WindowNavigation<BadConnectionPopupNavigation> {
 public:
  static constexpr std::string_view Description =
      "l10n:bad-connection-popup/bad-connection#description";
  static constexpr double CloseDelaySeconds = 3;

  BadConnectionPopupNavigation()
      : WindowNavigation("BadConnectionPopup", core::LayerId::Tooltips) {}

 protected:
  std::shared_ptr<core::IWindowService> WindowService() const override {
    return _notificationWindowService.Get();
  }

 private:
  core::Dep<core::INotificationWindowService> _notificationWindowService =
      core::PullRequired<core::INotificationWindowService>();
};

}  // namespace game
