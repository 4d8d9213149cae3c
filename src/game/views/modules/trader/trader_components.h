#pragma once

// The window components of the trader's screens, registered by type name for their templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterTraderComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
