#pragma once

// The window of the main activity form: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/main_activity/main_activity_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class MainActivityForm final : public core::Window<MainActivityViewModel> {
 public:
  ENGINE_COMPONENT(MainActivityForm, Component);
};

}  // namespace game
