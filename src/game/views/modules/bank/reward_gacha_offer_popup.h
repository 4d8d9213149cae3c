#pragma once

// The window of what a gacha offer gave "RewardGachaOfferPopup": binds its view model and adds
// nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/bank/purchased_gacha_offer_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class RewardGachaOfferPopup final : public core::Window<RewardGachaOfferViewModel> {
 public:
  ENGINE_COMPONENT(RewardGachaOfferPopup, Component);
};

}  // namespace game
