/*
 * Adds the chest form's window to the registry its templates draw on by name.
 */
#include "game/views/modules/chest/chest_components.h"

#include "game/views/modules/chest/main_chest_form.h"

namespace game {

void RegisterChestComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<MainChestForm>();
}

}  // namespace game
