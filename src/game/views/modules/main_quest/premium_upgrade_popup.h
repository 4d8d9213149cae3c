#pragma once

// The window of the premium upgrade popup "PremiumUpgradePopup": binds its view model.

#include "core/views/window.h"
#include "game/view_models/modules/main_quest/premium_popup_view_models.h"
#include "platform/engine/component_registry.h"

namespace game {

class PremiumUpgradePopup final : public core::Window<PremiumUpgradePopupViewModel> {
 public:
  ENGINE_COMPONENT(PremiumUpgradePopup, Component);
};

}  // namespace game
