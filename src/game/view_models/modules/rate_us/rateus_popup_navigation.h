#pragma once

// Asks the player whether they like the game: the window "RateusPopup" on the Popups layer.

#include "core/view_models/navigation/popup_navigation.h"

namespace game {

class RateusPopupNavigation final : public core::PopupNavigation<RateusPopupNavigation> {
 public:
  RateusPopupNavigation() : PopupNavigation("RateusPopup") {}
};

}  // namespace game
