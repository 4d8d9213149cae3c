#pragma once

// The window components of the developers' tools, registered by type name for their templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterAdminComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
