#pragma once

// The window of another player's card "PlayerInteractionPopup": binds its view model and adds
// nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/popups/player_interaction_popup_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class PlayerInteractionPopup final : public core::Window<PlayerInteractionPopupViewModel> {
 public:
  ENGINE_COMPONENT(PlayerInteractionPopup, Component);
};

}  // namespace game
