#pragma once

// Opens the developers' scene-object browser ("SceneObjectsForm", the loading screen's layer).

#include "core/view_models/navigation/form_navigation.h"
#include "core/view_models/navigation/layer_id.h"

namespace game {

class SceneObjectsFormNavigation final : public core::FormNavigation<SceneObjectsFormNavigation> {
 public:
  SceneObjectsFormNavigation() : FormNavigation("SceneObjectsForm", core::LayerId::LoadingScreen) {}
};

}  // namespace game
