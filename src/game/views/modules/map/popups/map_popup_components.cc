/*
 * Registers the windows of the world map's two popups, location and energy recharge, for their
 * templates to name.
 */
#include "game/views/modules/map/popups/map_popup_components.h"

#include "game/views/modules/map/popups/location_popup.h"
#include "game/views/modules/map/popups/recharge_energy_popup.h"

namespace game {

void RegisterMapPopupComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<LocationPopup>();
  registry.Register<RechargeEnergyPopup>();
}

}  // namespace game
