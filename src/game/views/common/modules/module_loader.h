#pragma once

// The module loader: instantiates one template into a view layer (or under its own object),
// activates it and binds every binding inside it, and destroys it again on UnLoad or when the
// loader goes (unless DontDestoy). Only one instance exists per loader; loading while one exists
// does nothing. Main thread only.

#include <memory>

#include "core/app/services.h"
#include "core/view_models/navigation/layer_id.h"
#include "core/views/layer.h"
#include "core/views/view_dependency_object.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"

namespace game {

class ModuleLoader : public platform::engine::Component {
 public:
  platform::engine::ObjectRef<platform::engine::GameObject> ModuleTemplate;
  core::LayerId Layer = core::LayerId::Ground;
  bool OnDemand = false;           // nothing is loaded at start
  bool AsGameObjectChild = false;  // under this object instead of the layer's root
  bool DontDestoy = false;         // the instance survives the loader

  // The loaded module; none while nothing is loaded.
  std::shared_ptr<platform::engine::GameObject> Instance() const { return _instance.Get(); }

  void Load();
  void SetTemplateAndLoad(const std::shared_ptr<platform::engine::GameObject>& module);
  void UnLoad();
  virtual void AddModule(const std::shared_ptr<platform::engine::GameObject>& module);

  ENGINE_COMPONENT(ModuleLoader, Component, EF(ModuleTemplate), EF(Layer), EF(OnDemand),
                   EF(AsGameObjectChild), EF(DontDestoy));

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  core::Dep<core::ILayerService> LayerService;

 private:
  std::unique_ptr<core::ViewDependencyObject> _dependencyObject;
  platform::engine::ObjectRef<platform::engine::GameObject> _instance;
};

}  // namespace game
