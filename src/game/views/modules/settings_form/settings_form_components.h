#pragma once

// The window components of the settings form, registered by type name for their templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterSettingsFormComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
