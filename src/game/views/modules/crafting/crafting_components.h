#pragma once

// The window components of the crafting screens, registered by type name for their templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterCraftingComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
