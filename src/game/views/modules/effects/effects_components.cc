/*
 * Enters the effect list popup's window in the registry, where templates look it up by type.
 */
#include "game/views/modules/effects/effects_components.h"

#include "game/views/modules/effects/effects_list_popup.h"

namespace game {

void RegisterEffectsComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<EffectsListPopup>();
}

}  // namespace game
