#pragma once

// The window of the premium effects popup "PremiumEffectsPopup": binds its view model.

#include "core/views/window.h"
#include "game/view_models/modules/main_quest/premium_popup_view_models.h"
#include "platform/engine/component_registry.h"

namespace game {

class PremiumEffectsPopup final : public core::Window<PremiumEffectsPopupViewModel> {
 public:
  ENGINE_COMPONENT(PremiumEffectsPopup, Component);
};

}  // namespace game
