#pragma once

// The window component of the adventure-quest form, registered by type name for its template.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterAdventureQuestsComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
