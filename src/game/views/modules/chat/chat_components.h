#pragma once

// The window components of the chat screens, registered by type name for their templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterChatComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
