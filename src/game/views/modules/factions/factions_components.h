#pragma once

// The window components of the factions screens, registered by type name for their templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterFactionsComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
