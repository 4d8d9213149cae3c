#pragma once

// The window of the adventure-quest form "AdventureQuestForm": binds its view model and adds
// nothing to it (the view model enables the selected tab itself).

#include "core/views/window.h"
#include "game/view_models/modules/adventure_quests/adventure_quest_form_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class AdventureQuestForm final : public core::Window<AdventureQuestFormViewModel> {
 public:
  ENGINE_COMPONENT(AdventureQuestForm, Component);
};

}  // namespace game
