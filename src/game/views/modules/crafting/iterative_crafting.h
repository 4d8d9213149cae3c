#pragma once

// The window of an iterative workstation's assembly form: binds its view model and adds nothing
// to it.

#include "core/views/window.h"
#include "game/view_models/modules/crafting/iterative_craft_form_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class IterativeCrafting final : public core::Window<IterativeCraftFormViewModel> {
 public:
  ENGINE_COMPONENT(IterativeCrafting, Component);
};

}  // namespace game
