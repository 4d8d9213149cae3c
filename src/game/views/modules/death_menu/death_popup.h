#pragma once

// The window of the death popup: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/death_menu/death_popup_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class DeathPopup final : public core::Window<DeathPopupViewModel> {
 public:
  ENGINE_COMPONENT(DeathPopup, Component);
};

}  // namespace game
