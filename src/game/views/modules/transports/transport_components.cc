/*
 * Adds the transport form to the component registry its caller passes, keeping no state.
 */
#include "game/views/modules/transports/transport_components.h"

#include "game/views/modules/transports/transport_form.h"

namespace game {

void RegisterTransportComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<TransportForm>();
}

}  // namespace game
