#pragma once

// The weekly loyalty program's view: makes the program's view model and binds it.

#include "core/views/view.h"
#include "game/view_models/modules/loyalty_programs/weekly_loyalty_program_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class WeeklyLoyaltyProgramView final : public core::View<WeeklyLoyaltyProgramViewModel> {
 public:
  ENGINE_COMPONENT(WeeklyLoyaltyProgramView, Component);
};

}  // namespace game
