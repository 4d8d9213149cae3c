#pragma once

// The window of the energy recharge popup: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/map/popups/recharge_energy_popup_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class RechargeEnergyPopup final : public core::Window<RechargeEnergyPopupViewModel> {
 public:
  ENGINE_COMPONENT(RechargeEnergyPopup, Component);
};

}  // namespace game
