#pragma once

// The hero selection: the popup "CharacterSelectPopup" on the Popups layer, where a new player
// picks the hero's gender, look and name.

#include "core/view_models/navigation/popup_navigation.h"

namespace game {

class HeroSelectPopupNavigation final : public core::PopupNavigation<HeroSelectPopupNavigation> {
 public:
  HeroSelectPopupNavigation() : PopupNavigation("CharacterSelectPopup") {}
};

}  // namespace game
