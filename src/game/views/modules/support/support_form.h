#pragma once

// The window of the help-desk form: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/support/support_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class SupportForm final : public core::Window<SupportViewModel> {
 public:
  ENGINE_COMPONENT(SupportForm, Component);
};

}  // namespace game
