#pragma once

// Opens the developers' admin form ("AdminForm", the loading screen's layer). Nothing of the game
// opens it: only a developer build's own way in does.

#include "core/view_models/navigation/form_navigation.h"
#include "core/view_models/navigation/layer_id.h"

namespace game {

class AdminFormNavigation final : public core::FormNavigation<AdminFormNavigation> {
 public:
  AdminFormNavigation() : FormNavigation("AdminForm", core::LayerId::LoadingScreen) {}
};

}  // namespace game
