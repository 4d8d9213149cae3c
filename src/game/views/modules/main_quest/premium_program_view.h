#pragma once

// The premium tab's view: makes the three premium cards' view model and binds it.

#include "core/views/view.h"
#include "game/view_models/modules/main_quest/premium_program_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class PremiumProgramView final : public core::View<PremiumProgramTabViewModel> {
 public:
  ENGINE_COMPONENT(PremiumProgramView, Component);
};

}  // namespace game
