#pragma once

// The window components of the death menu, registered by type name for their templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterDeathMenuComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
