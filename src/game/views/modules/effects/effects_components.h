#pragma once

// The window components of the effects' screens, registered by type name for their templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterEffectsComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
