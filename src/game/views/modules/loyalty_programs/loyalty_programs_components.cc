/*
 * Registers the loyalty programs' components, which are of two kinds: the paid and weekly programs
 * are views that make their own view models, while the popup is a window.
 */
#include "game/views/modules/loyalty_programs/loyalty_programs_components.h"

#include "game/views/modules/loyalty_programs/loyalty_program_popup.h"
#include "game/views/modules/loyalty_programs/loyalty_program_view.h"
#include "game/views/modules/loyalty_programs/weekly_loyalty_program_view.h"

namespace game {

void RegisterLoyaltyProgramsComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<LoyaltyProgramView>();
  registry.Register<WeeklyLoyaltyProgramView>();
  registry.Register<LoyaltyProgramPopup>();
}

}  // namespace game
