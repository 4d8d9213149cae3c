#pragma once

#include "platform/engine/component_registry.h"

namespace game {

// Registers the game's view components (by their type names) for templates and copies; once, by
// the start scene.
void RegisterViewComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
