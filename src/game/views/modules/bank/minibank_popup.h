#pragma once

// The window of the minibank "MinibankPopup": binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/bank/minibank_popup_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class MinibankPopup final : public core::Window<MinibankPopupViewModel> {
 public:
  ENGINE_COMPONENT(MinibankPopup, Component);
};

}  // namespace game
