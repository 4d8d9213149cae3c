#pragma once

// Opens the popup "NotificationPermissionPopup": the switches of the local-notification groups
// and the request for the permission to show notifications.

#include <functional>

#include "core/view_models/navigation/popup_navigation.h"

namespace game {

class NotificationPermissionPopupNavigation final
    : public core::PopupNavigation<NotificationPermissionPopupNavigation> {
 public:
  NotificationPermissionPopupNavigation() : PopupNavigation("NotificationPermissionPopup") {}

  // Called after an apply with a switch on; may be empty.
  std::function<void()> OnOkCallback;
};

}  // namespace game
