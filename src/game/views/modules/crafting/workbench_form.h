#pragma once

// The window of a bench's workbench form: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/crafting/workbench_form_craft_form_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class WorkbenchForm final : public core::Window<WorkbenchFormCraftFormViewModel> {
 public:
  ENGINE_COMPONENT(WorkbenchForm, Component);
};

}  // namespace game
