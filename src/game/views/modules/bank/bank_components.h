#pragma once

// The window components of the bank screens, registered by type name for their templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterBankComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
