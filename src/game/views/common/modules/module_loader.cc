/*
 * Creates at most one instance of a template in a view layer, binds it and destroys it on request
 * or together with the loader. The start, Load and SetTemplateAndLoad all lead to AddModule, which
 * does the checks and the creation. The layer service pulled at creation must be there before any
 * of them runs.
 */
#include "game/views/common/modules/module_loader.h"

#include <functional>

#include "core/views/game_object_extensions.h"
#include "core/views/view_contracts.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& ModuleLoaderLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("ModuleLoader");
  return log;
}

}  // namespace

void ModuleLoader::OnCreate() {
  _dependencyObject = std::make_unique<core::ViewDependencyObject>(
      [this](core::Services& services) { services.PullRequired(LayerService); }, false);
  _dependencyObject->Initialize();
}

void ModuleLoader::OnStart() {
  if (!OnDemand) AddModule(ModuleTemplate.Get());
}

void ModuleLoader::OnDestroy() {
  // This flag matters only here; UnLoad destroys the instance regardless of it.
  if (DontDestoy) return;
  if (auto instance = _instance.Get()) platform::engine::Destroy(instance);
}

void ModuleLoader::Load() { AddModule(ModuleTemplate.Get()); }

void ModuleLoader::SetTemplateAndLoad(const std::shared_ptr<platform::engine::GameObject>& module) {
  // The template is replaced even while an instance exists; that instance stays until UnLoad, and
  // the next Load then uses the new template.
  ModuleTemplate = module;
  AddModule(module);
}

void ModuleLoader::UnLoad() {
  auto instance = _instance.Get();
  // Cleared before the destruction, so Instance() already reports none while the module is being
  // torn down.
  _instance = nullptr;
  if (instance) platform::engine::Destroy(instance);
}

void ModuleLoader::AddModule(const std::shared_ptr<platform::engine::GameObject>& module) {
  const logging::LogContext context{platform::engine::ObjectPath(Owner()) + " (ModuleLoader)"};
  // Tested before the check for an existing instance, so a null template is logged even when a
  // module is loaded.
  if (!module) {
    ModuleLoaderLog().Error("ModuleLoader fail: 'Module' is null @" + Owner().Name(), nullptr,
                            &context);
    return;
  }
  if (_instance.Get()) return;
  const core::Layer layer = core::GetLayer(LayerService.Get().get(), static_cast<int32_t>(Layer));
  std::shared_ptr<platform::engine::GameObject> instance =
      AsGameObjectChild ? layer.Add(&GetTransform(), module) : layer.Add(module);
  if (!instance) {
    ModuleLoaderLog().Error("ModuleLoader fail: Couldn't instantiate module @" + Owner().Name(),
                            nullptr, &context);
    return;
  }
  instance->SetActive(true);
  // Recorded before the bindings run, so a binding that calls Load on this loader finds the
  // instance and does not create a second one.
  _instance = instance;
  core::ForEachComponentRecursive<core::IBinding>(
      instance.get(), [](core::IBinding& binding) { binding.Bind(); }, true);
}

}  // namespace game
