#pragma once

// The window of a purchased gacha offer "PurchasedGachaOfferPopup": binds its view model and adds
// nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/bank/purchased_gacha_offer_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class PurchasedGachaOfferPopup final : public core::Window<PurchasedGachaOfferPopupViewModel> {
 public:
  ENGINE_COMPONENT(PurchasedGachaOfferPopup, Component);
};

}  // namespace game
