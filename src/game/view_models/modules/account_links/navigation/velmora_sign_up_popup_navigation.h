#pragma once

// The maker's-account sign-up: the window "VelmoraSignUpPopup" on the Popups layer, without
// parameters.

#include "core/view_models/navigation/popup_navigation.h"

namespace game {

class VelmoraSignUpPopupNavigation final
    : public core::PopupNavigation<VelmoraSignUpPopupNavigation> {
 public:
  VelmoraSignUpPopupNavigation() : PopupNavigation("VelmoraSignUpPopup") {}
};

}  // namespace game
