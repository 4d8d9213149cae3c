#pragma once

// The assembled client on a fixed-step engine host, as the headless client builds it: object
// "App" with the plugin component, then the backend. Frames are run by the test, each followed by
// the work posted to the executor service (a QueuedExecutor, run on the test thread); the
// destructor quits (the stop chain and the quit wait) and restores the process-wide state it
// touched. Each assembly has a fresh persistent data folder of its own (DataFolder()), removed
// with it, unless it is given one that outlives it (a later start over the same folder). Header
// only: for test executables that link the game library.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "base/file_writer.h"
#include "bundles/app_version.h"
#include "core/app/app.h"
#include "core/models/guards/guard_config.h"
#include "core/models/settings/settings_cache.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/navigation/window.h"
#include "game/apps/engine_backend.h"
#include "game/apps/game_app.h"
#include "game/apps/plugin_services.h"
#include "game/apps/start_scene.h"
#include "game/models/gameplay/dynamic_cloud_settings_service.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/views/common/configs.h"
#include "platform/engine/application.h"
#include "platform/engine/canvas.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"
#include "platform/engine/resources.h"
#include "support/queued_executor.h"
#include "support/scoped_service.h"
#include "support/shipped_resources.h"
#include "support/temp_folder.h"

namespace game::test {

// The window of the start's first forms and popups (the loading form, the version alert) in the
// assembly: it shows and hides its object, and nothing drives the road behind it.
class AssemblyStartWindow final : public platform::engine::Component, public core::IWindow {
 public:
  ENGINE_COMPONENT(AssemblyStartWindow, Component);

  void Create() override {}
  void Open(std::shared_ptr<core::INavigation> /*navigation*/) override { Owner().SetActive(true); }
  void Close() override { Owner().SetActive(false); }
  void Destroy() override {}
};

class AppAssembly {
 public:
  // `onAppCreated` sees the application before its first start; `refs` are the backend's, with
  // the plugin component and `onAppCreated` filled in; the engine reports `applicationVersion`.
  // The resources folder is the shipped one unless `resourcesPath` is given; the data folder is
  // `dataFolder` when given.
  explicit AppAssembly(std::function<void(GameApp&)> onAppCreated = nullptr,
                       std::shared_ptr<Configs> configs = nullptr, EngineBackend::Refs refs = {},
                       std::string applicationVersion = "1.89",
                       const std::filesystem::path& resourcesPath = {},
                       const std::filesystem::path& dataFolder = {})
      : _dataPath(dataFolder.empty() ? _dataFolder.Path() : dataFolder),
        _host(Options(_dataPath, std::move(applicationVersion), resourcesPath)) {
    // What a client run earlier in this process cached (its configuration, its stored
    // records) would stand over what this assembly is given.
    core::SettingsCache<DynamicLocalSettingsService>::ResetForTesting();
    core::SettingsCache<DynamicCloudSettingsService>::ResetForTesting();
    Configs::ResetInstance();
    if (configs) platform::engine::Resources::Add<Configs>("Config/Configs", std::move(configs));
    platform::engine::ComponentRegistry::Shared().Register<AssemblyStartWindow>();
    for (const char* path : {"Prefabs/Forms/LoadingSceneForm", "Prefabs/Popups/AlertPopup"}) {
      platform::engine::Resources::AddTemplateBuilder(path, [] {
        auto root = platform::engine::GameObject::Create("StartWindow");
        root->SetActive(false);
        root->AddComponent<AssemblyStartWindow>();
        return root;
      });
    }
    startScene = BuildStartScene(_host, refs);
    plugins = startScene.pluginServices;
    refs.onAppCreated = std::move(onAppCreated);
    backend = startScene.app->AddComponent<EngineBackend>(std::move(refs));
  }

  ~AppAssembly() {
    if (!_host.Finished()) Quit();
    // The stored records' writes run on the process's writer: they land before the data folder
    // goes, or they fail after it and report into the next test.
    base::FileWriter::Shared()->Flush();
    // Records a start saved without reading them stay cached after its services are gone; the
    // next assembly's fresh data folder must not see them.
    core::SettingsCache<DynamicLocalSettingsService>::ResetForTesting();
    core::SettingsCache<DynamicCloudSettingsService>::ResetForTesting();
    Configs::ResetInstance();
    platform::engine::Resources::Clear();
    platform::engine::Application::ResetForTesting();
    platform::engine::LayerNames::ResetForTesting();
    platform::engine::SortingLayers::ResetForTesting();
    platform::engine::ComponentRegistry::Shared().Restore(std::move(_registry));
    core::GuardConfig::DisableValidation = false;
    bundles::AppVersion::AllowTwoParts = _allowTwoParts;
  }

  AppAssembly(const AppAssembly&) = delete;
  AppAssembly& operator=(const AppAssembly&) = delete;

  platform::engine::Host& Host() { return _host; }
  const std::filesystem::path& DataFolder() const { return _dataPath; }
  GameApp& App() { return *backend->App(); }
  core::AppUpdateState State() { return App().State(); }

  void RunFrame() {
    _host.RunFrame();
    executor->RunUntilIdle();
  }
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
  }
  // Frames until the application reaches `state`, at most `bound`; false when it did not.
  bool RunUntil(core::AppUpdateState state, int bound = 100) {
    for (int i = 0; i < bound && !_host.Finished(); ++i) {
      if (backend->App() && State() == state) return true;
      RunFrame();
    }
    return backend->App() && State() == state;
  }
  // The quit wait steps the stop chain itself; the executor's work runs on a helper thread
  // meanwhile, since the wait holds the test thread.
  void Quit() {
    std::atomic<bool> quitDone{false};
    std::thread helper([this, &quitDone] {
      executor->RunUntil([&quitDone] { return quitDone.load(); }, std::chrono::seconds(30));
    });
    _host.RequestQuit();
    _host.RunFrame();
    quitDone = true;
    executor->Post([] {});  // wakes the helper
    helper.join();
    executor->RunUntilIdle();
  }

  std::shared_ptr<core::test::QueuedExecutor> executor =
      std::make_shared<core::test::QueuedExecutor>();
  StartScene startScene;
  std::shared_ptr<PluginServices> plugins;
  std::shared_ptr<EngineBackend> backend;

 private:
  static platform::engine::HostOptions Options(const std::filesystem::path& dataFolder,
                                               std::string applicationVersion,
                                               const std::filesystem::path& resourcesPath) {
    platform::engine::HostOptions options;
    options.applicationVersion = std::move(applicationVersion);
    options.persistentDataPath = dataFolder;
    options.resourcesPath =
        resourcesPath.empty() ? test_support::ShippedResourcesDir() : resourcesPath;
    options.timing = platform::engine::HostOptions::Timing::FixedStep;
    return options;
  }

  core::test::ScopedService<base::IExecutor> _executorSlot{executor};
  bool _allowTwoParts = bundles::AppVersion::AllowTwoParts;  // the plugins' start sets it
  // The start scene registers the view components; restored at the end.
  platform::engine::ComponentRegistry::Contents _registry =
      platform::engine::ComponentRegistry::Shared().Save();
  test_support::TempFolder _dataFolder;
  std::filesystem::path _dataPath;
  platform::engine::Host _host;
};

}  // namespace game::test
