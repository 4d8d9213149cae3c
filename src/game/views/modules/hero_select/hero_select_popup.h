#pragma once

// The window of the hero selection ("CharacterSelectPopup"): binds its view model and adds
// nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/hero_select/hero_select_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class HeroSelectPopup final : public core::Window<HeroSelectViewModel> {
 public:
  ENGINE_COMPONENT(HeroSelectPopup, Component);
};

}  // namespace game
