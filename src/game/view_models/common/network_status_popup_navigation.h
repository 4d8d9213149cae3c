#pragma once

// The popup about a lost network: the window "NetworkStatusPopup" on the AlertPopups layer.

#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/popup_navigation.h"

namespace game {

class NetworkStatusPopupNavigation final
    : public core::PopupNavigation<NetworkStatusPopupNavigation> {
 public:
  NetworkStatusPopupNavigation()
      : PopupNavigation("NetworkStatusPopup", core::LayerId::AlertPopups) {}
};

}  // namespace game
