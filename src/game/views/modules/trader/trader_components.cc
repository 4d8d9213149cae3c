/*
 * Gives the registry the trader form's window type, for its template to name.
 */
#include "game/views/modules/trader/trader_components.h"

#include "game/views/modules/trader/trader_form.h"

namespace game {

void RegisterTraderComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<TraderForm>();
}

}  // namespace game
