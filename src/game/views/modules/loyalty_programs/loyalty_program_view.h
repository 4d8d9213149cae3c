#pragma once

// The paid loyalty program's view: makes the program's view model and binds it.

#include "core/views/view.h"
#include "game/view_models/modules/loyalty_programs/loyalty_program_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class LoyaltyProgramView final : public core::View<LoyaltyProgramViewModel> {
 public:
  ENGINE_COMPONENT(LoyaltyProgramView, Component);
};

}  // namespace game
