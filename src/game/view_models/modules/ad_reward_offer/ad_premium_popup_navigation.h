#pragma once

// The free premium effects of a rewarded video: the popup "AdPremiumProgramPopup", and the list of
// all its effects, "AdsPremiumEffectsPopup", both on the Popups layer.

#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/popup_navigation.h"

namespace game {

class AdPremiumPopupNavigation final : public core::PopupNavigation<AdPremiumPopupNavigation> {
 public:
  AdPremiumPopupNavigation() : PopupNavigation("AdPremiumProgramPopup", core::LayerId::Popups) {}
};

class AdPremiumEffectsPopupNavigation final
    : public core::PopupNavigation<AdPremiumEffectsPopupNavigation> {
 public:
  AdPremiumEffectsPopupNavigation()
      : PopupNavigation("AdsPremiumEffectsPopup", core::LayerId::Popups) {}
};

}  // namespace game
