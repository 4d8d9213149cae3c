#pragma once

// The window of the alliance info edit popup: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/popups/alliance_info_edit_popup_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class AllianceInfoEditPopup final : public core::Window<AllianceInfoEditPopupViewModel> {
 public:
  ENGINE_COMPONENT(AllianceInfoEditPopup, Component);
};

}  // namespace game
