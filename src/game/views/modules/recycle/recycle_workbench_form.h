#pragma once

// The window of a recycler's form: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/recycle/recycle_workbench_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class RecycleWorkbenchForm final : public core::Window<RecycleWorkbenchViewModel> {
 public:
  ENGINE_COMPONENT(RecycleWorkbenchForm, Component);
};

}  // namespace game
