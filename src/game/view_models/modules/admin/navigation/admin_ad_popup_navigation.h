#pragma once

// Opens the developers' advertising events popup ("AdminAdvertisementPopup", the default popup
// layer).

#include "core/view_models/navigation/popup_navigation.h"

namespace game {

class AdminAdPopupNavigation final : public core::PopupNavigation<AdminAdPopupNavigation> {
 public:
  AdminAdPopupNavigation() : PopupNavigation("AdminAdvertisementPopup") {}
};

}  // namespace game
