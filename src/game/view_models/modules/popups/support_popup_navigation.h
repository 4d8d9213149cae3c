#pragma once

// The notice that the help desk is not available: the window "SupportPopup" on the AlertPopups
// layer, with a button to the web support form.

#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/popup_navigation.h"

namespace game {

class SupportPopupNavigation final : public core::PopupNavigation<SupportPopupNavigation> {
 public:
  SupportPopupNavigation() : PopupNavigation("SupportPopup", core::LayerId::AlertPopups) {}
};

}  // namespace game
