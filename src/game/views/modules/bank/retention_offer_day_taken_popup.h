#pragma once

// The window of a taken retention day "RetentionOfferDayTakenPopup": binds its view model and adds
// nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/bank/purchased_retention_offer_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class RetentionOfferDayTakenPopup final
    : public core::Window<RetentionOfferDayTakenPopupViewModel> {
 public:
  ENGINE_COMPONENT(RetentionOfferDayTakenPopup, Component);
};

}  // namespace game
