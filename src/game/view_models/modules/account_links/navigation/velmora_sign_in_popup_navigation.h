#pragma once

// The maker's-account sign-in: the window "VelmoraSignInPopup" on the Popups layer, without
// parameters.

#include "core/view_models/navigation/popup_navigation.h"

namespace game {

class VelmoraSignInPopupNavigation final
    : public core::PopupNavigation<VelmoraSignInPopupNavigation> {
 public:
  VelmoraSignInPopupNavigation() : PopupNavigation("VelmoraSignInPopup") {}
};

}  // namespace game
