#pragma once

// The window and view components of the main quest form and the premium popups, registered by
// type name for their templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterMainQuestComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
