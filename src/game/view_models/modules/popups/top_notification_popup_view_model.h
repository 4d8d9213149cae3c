#pragma once

// The top notification: shows its navigation's message; every disabling runs the navigation's
// close callback once.

#include "core/view_models/string_property.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/view_models/modules/popups/top_notification_popup_navigation.h"

namespace game {

class TopNotificationPopupViewModel final
    : public core::WindowSimpleViewModel<TopNotificationPopupNavigation> {
 public:
  core::StringProperty Message;

  VIEW_MODEL(TopNotificationPopupViewModel,
             core::WindowSimpleViewModel<TopNotificationPopupNavigation>, VM_FIELD(Message))

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace game
