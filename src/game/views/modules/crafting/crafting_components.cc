/*
 * Registers the two crafting windows, the iterative workstation's assembly form and the bench's
 * workbench form, for templates to name.
 */
#include "game/views/modules/crafting/crafting_components.h"

#include "game/views/modules/crafting/iterative_crafting.h"
#include "game/views/modules/crafting/workbench_form.h"

namespace game {

void RegisterCraftingComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<IterativeCrafting>();
  registry.Register<WorkbenchForm>();
}

}  // namespace game
