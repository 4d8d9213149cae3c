#pragma once

// A server report's notice: the window "ServerNotificationPopup" on the AlertPopups layer.

#include <cstdint>

#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/popup_navigation.h"

namespace game {

class ServerNotificationPopupNavigation final
    : public core::PopupNavigation<ServerNotificationPopupNavigation> {
 public:
  ServerNotificationPopupNavigation()
      : PopupNavigation("ServerNotificationPopup", core::LayerId::AlertPopups) {}

  // The report to show.
  int32_t ReportId = 0;
};

}  // namespace game
