/*
 * Registers the hero selection's window under its own type, HeroSelectPopup, for the template that
 * names it.
 */
#include "game/views/modules/hero_select/hero_select_components.h"

#include "game/views/modules/hero_select/hero_select_popup.h"

namespace game {

void RegisterHeroSelectComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<HeroSelectPopup>();
}

}  // namespace game
