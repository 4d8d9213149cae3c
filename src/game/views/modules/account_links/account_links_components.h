#pragma once

// The window components of the account links' popups, registered by type name for their templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterAccountLinksComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
