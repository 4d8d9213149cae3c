#pragma once

// The window components of the world map's popups, registered by type name for their templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterMapPopupComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
