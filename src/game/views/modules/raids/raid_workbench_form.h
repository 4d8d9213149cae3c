#pragma once

// The window of the thief's table "RaidWorkbenchForm": binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/raids/bench/raid_workbench_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class RaidWorkbenchForm final : public core::Window<RaidWorkbenchFormViewModel> {
 public:
  ENGINE_COMPONENT(RaidWorkbenchForm, Component);
};

}  // namespace game
