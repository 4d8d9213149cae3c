#pragma once

// The window of the factions form: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/factions/factions_form_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class FactionsForm final : public core::Window<FactionsFormViewModel> {
 public:
  ENGINE_COMPONENT(FactionsForm, Component);
};

}  // namespace game
