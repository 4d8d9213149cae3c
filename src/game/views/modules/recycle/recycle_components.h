#pragma once

// The window components of the recycler's screens, registered by type name for their templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterRecycleComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
