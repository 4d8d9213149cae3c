/*
 * Runs the six group registrations one after another on the same registry, so the start scene
 * needs a single call.
 */
#include "game/views/common/view_components.h"

namespace game {

void RegisterViewComponents(platform::engine::ComponentRegistry& registry) {
  RegisterBindingViewComponents(registry);
  RegisterValueBindingViewComponents(registry);
  RegisterAssetViewComponents(registry);
  RegisterScrollViewComponents(registry);
  RegisterTweenViewComponents(registry);
  RegisterWidgetViewComponents(registry);
}

}  // namespace game
