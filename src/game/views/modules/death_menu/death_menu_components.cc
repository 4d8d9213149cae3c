/*
 * Makes the death popup's window known to the registry, under its type name for templates.
 */
#include "game/views/modules/death_menu/death_menu_components.h"

#include "game/views/modules/death_menu/death_popup.h"

namespace game {

void RegisterDeathMenuComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<DeathPopup>();
}

}  // namespace game
