#include "game/views/common/view_components.h"

#include "game/views/common/add_intend_from_safe_area.h"
#include "game/views/common/back_button_service.h"
#include "game/views/common/modules/module_loader.h"
#include "game/views/common/modules/module_loader_by_path.h"
#include "game/views/common/modules/resource_bindings.h"

namespace game {

void RegisterViewComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<AddIntendFromSafeArea>();
  registry.Register<BackButtonService>();
  registry.Register<ModuleLoader>();
  registry.Register<ModuleLoaderBinding>();
  registry.Register<ModuleLoaderByPath>();
  registry.Register<SpriteLoader>();
  registry.Register<TextureLoader>();
}

}  // namespace game
