#pragma once

// The window of the location popup: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/map/popups/location_popup_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class LocationPopup final : public core::Window<LocationPopupViewModel> {
 public:
  ENGINE_COMPONENT(LocationPopup, Component);
};

}  // namespace game
