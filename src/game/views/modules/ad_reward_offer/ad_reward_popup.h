#pragma once

// The window of the ad reward popup "AdRewardPopup": binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/ad_reward_offer/ads_reward_popup_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class AdRewardPopup final : public core::Window<AdsRewardPopupViewModel> {
 public:
  ENGINE_COMPONENT(AdRewardPopup, Component);
};

}  // namespace game
