#pragma once

// The window components of the hero selection, registered by type name for their templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterHeroSelectComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
