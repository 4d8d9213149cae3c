#pragma once

// The scene switch form "SwitchSceneForm" on the LoadingScreen layer, opened by the screen that
// moved the player to another scene; its close handler tells the opener that the switch ended.

#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/single_form_navigation.h"

namespace game {

class SwitchScenePopupNavigation final
    : public core::SingleFormNavigation<SwitchScenePopupNavigation> {
 public:
  SwitchScenePopupNavigation()
      : SingleFormNavigation("SwitchSceneForm", core::LayerId::LoadingScreen) {}
};

}  // namespace game
