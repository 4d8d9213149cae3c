#pragma once

// The window of a personal trader's form: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/trader/trader_form_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class TraderForm final : public core::Window<TraderFormViewModel> {
 public:
  ENGINE_COMPONENT(TraderForm, Component);
};

}  // namespace game
