#pragma once

// The window components of the main activity form, registered by type name for their templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterMainActivityComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
