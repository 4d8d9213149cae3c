#pragma once

// The module loader's companion that names its template by a resource path: at creation it makes
// the loader of its object wait (OnDemand), and at its first frame it takes the template at Path
// from the resource manager, cached, and loads it. A wrong path fails out of that first frame
// ("Cannot load prefab: {0}" of the resource manager, or "Prefab not found! Incorrect Path: "
// when no template comes back) and the loader stays empty. Main thread only.

#include <memory>
#include <string>

#include "core/app/services.h"
#include "core/views/services/resource_manager.h"
#include "core/views/view_dependency_object.h"
#include "game/views/common/modules/module_loader.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"

namespace game {

class ModuleLoaderByPath final : public platform::engine::Component {
 public:
  std::string Path;  // the resource path of the template

  ENGINE_COMPONENT(ModuleLoaderByPath, Component, EF(Path));

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  platform::engine::ObjectRef<ModuleLoader> _moduleLoader;
  core::Dep<core::ResourceManager> _resources;  // optional
  std::unique_ptr<core::ViewDependencyObject> _dependencyObject;
};

}  // namespace game
