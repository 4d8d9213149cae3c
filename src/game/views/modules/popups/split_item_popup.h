#pragma once

// The window of the split item popup: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/popups/split_item_popup_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class SplitItemPopup final : public core::Window<SplitItemPopupViewModel> {
 public:
  ENGINE_COMPONENT(SplitItemPopup, Component);
};

}  // namespace game
