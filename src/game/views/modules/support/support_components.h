#pragma once

// The window components of the help-desk form, registered by type name for their templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterSupportComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
