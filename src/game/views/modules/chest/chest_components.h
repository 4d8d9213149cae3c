#pragma once

// The window components of the chest form, registered by type name for their templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterChestComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
