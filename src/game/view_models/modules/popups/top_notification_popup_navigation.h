#pragma once

// One message line at the top of the screen: the window "TopNotificationPopup" on the Tooltips
// layer, shown through the notification window service. OnCloseCallBack runs when it goes away.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/app/services.h"
#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/window_navigation.h"
#include "core/view_models/navigation/window_service.h"

namespace game {

class TopNotificationPopupNavigation final
    : public core::WindowNavigation<TopNotificationPopupNavigation> {
 public:
  TopNotificationPopupNavigation()
      : WindowNavigation("TopNotificationPopup", core::LayerId::Tooltips) {}

  std::string Messege;
  std::function<void()> OnCloseCallBack;

 protected:
  std::shared_ptr<core::IWindowService> WindowService() const override {
    return _notificationWindowService.Get();
  }

 private:
  core::Dep<core::INotificationWindowService> _notificationWindowService =
      core::PullRequired<core::INotificationWindowService>();
};

}  // namespace game
