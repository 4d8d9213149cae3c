#pragma once

// The window components of the raid screens, registered by type name for their templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterRaidComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
