#pragma once

// The window of the loyalty program popup "LoyaltyProgramPopup": binds its view model.

#include "core/views/window.h"
#include "game/view_models/modules/loyalty_programs/loyalty_program_popup_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class LoyaltyProgramPopup final : public core::Window<LoyaltyProgramPopupViewModel> {
 public:
  ENGINE_COMPONENT(LoyaltyProgramPopup, Component);
};

}  // namespace game
