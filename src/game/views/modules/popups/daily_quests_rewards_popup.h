#pragma once

// The window of the daily quests' rewards popup: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/popups/daily_quests_rewards_popup_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class DailyQuestsRewardsPopup final : public core::Window<DailyQuestsRewardsPopupViewModel> {
 public:
  ENGINE_COMPONENT(DailyQuestsRewardsPopup, Component);
};

}  // namespace game
