#pragma once

// The premium offers' popup: the window "PremiumProgramPopup" on the Popups layer, with the ultra
// and the 30-day premium cards.

#include "core/view_models/navigation/popup_navigation.h"

namespace game {

class PremiumProgramPopupNavigation final
    : public core::PopupNavigation<PremiumProgramPopupNavigation> {
 public:
  PremiumProgramPopupNavigation() : PopupNavigation("PremiumProgramPopup") {}
};

}  // namespace game
