#pragma once

// The window of the PvP prompt "PvpEnablePopup": binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/raids/pvp_enable_popup_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class PvpEnablePopup final : public core::Window<PvpEnablePopupViewModel> {
 public:
  ENGINE_COMPONENT(PvpEnablePopup, Component);
};

}  // namespace game
