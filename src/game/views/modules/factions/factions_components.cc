/*
 * Hands the factions form's window type to the registry, so that its template can name it.
 */
#include "game/views/modules/factions/factions_components.h"

#include "game/views/modules/factions/factions_form.h"

namespace game {

void RegisterFactionsComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<FactionsForm>();
}

}  // namespace game
