#pragma once

// The window components of the rewarded-video popups, registered by type name for their
// templates.

#include "platform/engine/component_registry.h"

namespace game {

void RegisterAdRewardOfferComponents(platform::engine::ComponentRegistry& registry);

}  // namespace game
