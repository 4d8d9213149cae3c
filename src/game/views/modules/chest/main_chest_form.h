#pragma once

// The window of the chest form "ChestForm": binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/chest/main_chest_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class MainChestForm final : public core::Window<MainChestViewModel> {
 public:
  ENGINE_COMPONENT(MainChestForm, Component);
};

}  // namespace game
