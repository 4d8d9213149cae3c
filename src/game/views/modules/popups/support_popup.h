#pragma once

// The window of the support popup: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/popups/support_popup_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class SupportPopup final : public core::Window<SupportPopupViewModel> {
 public:
  ENGINE_COMPONENT(SupportPopup, Component);
};

}  // namespace game
