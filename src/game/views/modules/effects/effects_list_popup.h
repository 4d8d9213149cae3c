#pragma once

// The window of the effect list popup: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/effects/effect_list_popup_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class EffectsListPopup final : public core::Window<EffectListPopupViewModel> {
 public:
  ENGINE_COMPONENT(EffectsListPopup, Component);
};

}  // namespace game
