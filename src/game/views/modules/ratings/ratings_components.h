#pragma once

// The window components of the ratings screens, registered by type name for their templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterRatingsComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
