#pragma once

// The windows of the rewarded video's free premium effects, "AdPremiumProgramPopup" and the list
// of all its effects "AdsPremiumEffectsPopup": each binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/ad_reward_offer/ad_premium_popup_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class AdPremiumPopup final : public core::Window<AdPremiumPopupViewModel> {
 public:
  ENGINE_COMPONENT(AdPremiumPopup, Component);
};

class AdPremiumEffectsPopup final : public core::Window<AdPremiumEffectsPopupViewModel> {
 public:
  ENGINE_COMPONENT(AdPremiumEffectsPopup, Component);
};

}  // namespace game
