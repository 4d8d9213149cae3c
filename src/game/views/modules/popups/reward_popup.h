#pragma once

// The window of the reward popup "RewardPopup" (a claimed step's or an opened chest's prizes):
// binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/popups/reward_popup_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class RewardPopup final : public core::Window<RewardPopupViewModel> {
 public:
  ENGINE_COMPONENT(RewardPopup, Component);
};

}  // namespace game
