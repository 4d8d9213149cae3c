#pragma once

// A template from an asset bundle, loaded by the module loader of the same object. A template
// whose bundle is in memory is loaded in the same call; otherwise the states wait for the load.
// The newest url wins, and a load that ends without a template logs "Prefab wasn't loaded" and
// keeps the loaded module. A url given before the start is applied at the start. Main thread.

#include <memory>
#include <string>
#include <string_view>

#include "bundles/resulting_coroutine.h"
#include "core/app/services.h"
#include "core/views/view_dependency_object.h"
#include "game/models/common/bundles/bundle_service.h"
#include "game/views/common/bundles/bundle_service.h"
#include "game/views/common/modules/module_loader.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"

namespace game {

class PrefabBundleLoaderState;

using PrefabAssetRequest =
    bundles::ResultingCoroutine<std::shared_ptr<platform::engine::GameObject>>;

class IPrefabBundleLoaderContext {
 public:
  virtual ~IPrefabBundleLoaderContext() = default;
  virtual void SetState(std::shared_ptr<PrefabBundleLoaderState> state) = 0;
  // The module loader's template; setting it unloads the module and loads the template.
  virtual std::shared_ptr<platform::engine::GameObject> Prefab() const = 0;
  virtual void SetPrefab(const std::shared_ptr<platform::engine::GameObject>& prefab) = 0;
  virtual std::shared_ptr<PrefabAssetRequest> GameObjectRequest() const = 0;
  virtual bool EnabledOnThisFrame() const = 0;
  virtual const std::string& PrefabUrl() const = 0;
};

class PrefabBundleLoaderState {
 public:
  explicit PrefabBundleLoaderState(IPrefabBundleLoaderContext& context);
  virtual ~PrefabBundleLoaderState() = default;

  virtual void OnEnter() {}
  virtual void OnUpdate() {}
  virtual void OnPrefabUrlChanged() {}

 protected:
  IPrefabBundleLoaderContext& Context;
  core::Dep<IBundleService> BundleService;
};

class IdlePrefabBundleLoaderState final : public PrefabBundleLoaderState {
 public:
  using PrefabBundleLoaderState::PrefabBundleLoaderState;
  void OnPrefabUrlChanged() override;
};

class FadeOutPrefabLoadingState final : public PrefabBundleLoaderState {
 public:
  using PrefabBundleLoaderState::PrefabBundleLoaderState;
  void OnUpdate() override;
};

class WaitForLoadPrefabBundleLoaderState final
    : public PrefabBundleLoaderState,
      public std::enable_shared_from_this<WaitForLoadPrefabBundleLoaderState> {
 public:
  using PrefabBundleLoaderState::PrefabBundleLoaderState;
  void OnEnter() override;
  // Follows a newer request, and leaves on a load that ended without a template.
  void OnUpdate() override;

 private:
  void Subscribe();
  void Finish(const std::shared_ptr<platform::engine::GameObject>& prefab);

  std::shared_ptr<PrefabAssetRequest> _request;
};

class PrefabBundleLoader final : public platform::engine::Component,
                                 public IPrefabBundleLoaderContext {
 public:
  std::string _prefabUrl;

  void SetPrefabUrl(std::string_view url);
  // Unloads the module loader's instance, then lets it take and load `prefab`.
  void LoadTemplate(const std::shared_ptr<platform::engine::GameObject>& prefab);

  void SetState(std::shared_ptr<PrefabBundleLoaderState> state) override;
  std::shared_ptr<platform::engine::GameObject> Prefab() const override;
  void SetPrefab(const std::shared_ptr<platform::engine::GameObject>& prefab) override {
    LoadTemplate(prefab);
  }
  std::shared_ptr<PrefabAssetRequest> GameObjectRequest() const override { return _prefabRequest; }
  bool EnabledOnThisFrame() const override { return _enabledOnThisFrame; }
  const std::string& PrefabUrl() const override { return _prefabUrl; }

  ENGINE_COMPONENT(PrefabBundleLoader, Component, EF(_prefabUrl));

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  platform::engine::ObjectRef<ModuleLoader> _moduleLoader;
  std::shared_ptr<PrefabAssetRequest> _prefabRequest;
  std::shared_ptr<PrefabBundleLoaderState> _state;
  std::string _lastUrl;
  bool _enabledOnThisFrame = false;
  std::unique_ptr<core::ViewDependencyObject> _dependencyObject;
  core::Dep<IBundleService> _bundleService;
};

}  // namespace game
