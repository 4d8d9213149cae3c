#pragma once

// The window components of the faction notes screens, registered by type name for their templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterNotesComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
