#pragma once

// The window components of the alliance screens, registered by type name for their templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterAlliancesComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
