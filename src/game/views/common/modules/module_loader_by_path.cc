#include "game/views/common/modules/module_loader_by_path.h"

#include "base/exceptions.h"
#include "platform/engine/game_object.h"

namespace game {

void ModuleLoaderByPath::OnCreate() {
  _dependencyObject = std::make_unique<core::ViewDependencyObject>(
      [this](core::Services& services) { services.Pull(_resources); }, false);
  _dependencyObject->Initialize();
  _moduleLoader = Owner().GetComponent<ModuleLoader>();
  _moduleLoader->OnDemand = true;  // the template comes from here
}

// Without a resource manager the optional field's access fails, as a missing template does.
void ModuleLoaderByPath::OnStart() {
  auto module = _resources->GetResource<platform::engine::GameObject>(Path, true);
  if (!module) throw base::Exception("Prefab not found! Incorrect Path: " + Path);
  _moduleLoader->SetTemplateAndLoad(module);
}

}  // namespace game
