#pragma once

// The window of a closed retention day "RetentionOfferDayPopup": binds its view model and adds
// nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/bank/purchased_retention_offer_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class RetentionOfferDayPopup final : public core::Window<RetentionOfferDayPopupViewModel> {
 public:
  ENGINE_COMPONENT(RetentionOfferDayPopup, Component);
};

}  // namespace game
