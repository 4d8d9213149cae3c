#pragma once

// The loyalty program's rewards: the window "LoyaltyProgramPopup" on the Popups layer.

#include "core/view_models/navigation/popup_navigation.h"

namespace game {

class LoyaltyProgramPopupNavigation final
    : public core::PopupNavigation<LoyaltyProgramPopupNavigation> {
 public:
  LoyaltyProgramPopupNavigation() : PopupNavigation("LoyaltyProgramPopup") {}
};

}  // namespace game
