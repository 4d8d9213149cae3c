#pragma once

// The window of the main quest form "MainQuestForm": binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/main_quest/main_quest_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class MainQuestForm final : public core::Window<MainQuestViewModel> {
 public:
  ENGINE_COMPONENT(MainQuestForm, Component);
};

}  // namespace game
