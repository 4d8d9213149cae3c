/*
 * Registers the main quest form together with the premium screens: the premium tab is a view that
 * makes its own view model, while the form and the three premium popups are windows bound to
 * theirs.
 */
#include "game/views/modules/main_quest/main_quest_components.h"

#include "game/views/modules/main_quest/main_quest_form.h"
#include "game/views/modules/main_quest/premium_effects_popup.h"
#include "game/views/modules/main_quest/premium_program_popup.h"
#include "game/views/modules/main_quest/premium_program_view.h"
#include "game/views/modules/main_quest/premium_upgrade_popup.h"

namespace game {

void RegisterMainQuestComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<MainQuestForm>();
  registry.Register<PremiumProgramView>();
  registry.Register<PremiumProgramPopup>();
  registry.Register<PremiumEffectsPopup>();
  registry.Register<PremiumUpgradePopup>();
}

}  // namespace game
