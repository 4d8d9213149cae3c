#pragma once

// The window of the premium offers popup "PremiumProgramPopup": binds its view model.

#include "core/views/window.h"
#include "game/view_models/modules/main_quest/premium_popup_view_models.h"
#include "platform/engine/component_registry.h"

namespace game {

class PremiumProgramPopup final : public core::Window<PremiumProgramPopupViewModel> {
 public:
  ENGINE_COMPONENT(PremiumProgramPopup, Component);
};

}  // namespace game
