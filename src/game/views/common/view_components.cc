#include "game/views/common/view_components.h"

#include "game/views/common/add_intend_from_safe_area.h"
#include "game/views/common/back_button_service.h"

namespace game {

void RegisterViewComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<AddIntendFromSafeArea>();
  registry.Register<BackButtonService>();
}

}  // namespace game
