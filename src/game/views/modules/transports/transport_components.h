#pragma once

// The window components of the transports' screens, registered by type name for their templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterTransportComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
