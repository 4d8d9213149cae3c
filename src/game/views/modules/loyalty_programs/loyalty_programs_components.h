#pragma once

// The view and window components of the loyalty programs, registered by type name for their
// templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterLoyaltyProgramsComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
