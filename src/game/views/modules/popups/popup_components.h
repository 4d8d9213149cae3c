#pragma once

// The window components of the game's popups, registered by type name for their templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterPopupComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
