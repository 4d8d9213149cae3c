/*
 * Drives a PrefabBundleLoader that sits beside an on-demand ModuleLoader, first with templates
 * handed over directly and then with bundle urls. A template given to the prefab loader comes out
 * as the instance held by the ModuleLoader, so the tests watch that instance to see what was
 * swapped and what was kept. Urls go through a BundleService and an AssetBundleManager to a
 * scripted loader that counts attempts, while failed loads are read from the captured log.
 */
#include "game/views/common/bundles/prefab_bundle_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "json/json_main.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "support/bundle_fixture.h"
#include "support/log_capture.h"
#include "support/scoped_service.h"
#include "support/scripted_bundle_loader.h"
#include "support/views/fixed_layer_service.h"

namespace game {
namespace {

using logging::LoggingLevel;

class PrefabBundleLoaderTest : public bundles::test::BundleFixture {
 protected:
  PrefabBundleLoaderTest() {
    platform::engine::Application::SetVersion("1.89.0");
    service->Initialize().Wait();
    service->SetManifest(
        "http://127.0.0.1:1/cdn",
        json::ToJsonStr(bundles::test::MakeManifest(
            {bundles::test::MakeBundleEntry("hud", {{"1.89.0", 1, {"hud/compass.prefab"}}})})),
        "hash-1");
    layers->AddLayer(0, host->CreateObject("GroundRoot"));
    holder = host->CreateObject("Holder");
    // The holder stays inactive while its components are added, so OnDemand is already true when
    // the object is activated.
    holder->SetActive(false);
    moduleLoader = holder->AddComponent<ModuleLoader>();
    moduleLoader->OnDemand = true;
    prefabLoader = holder->AddComponent<PrefabBundleLoader>();
    holder->SetActive(true);
  }

  static std::shared_ptr<platform::engine::GameObject> PrefabBundleTemplate(const char* name) {
    auto module = platform::engine::GameObject::Create(name);
    module->SetActive(false);
    return module;
  }

  // Members initialise in declaration order: the manager needs app and loader, the service needs
  // the manager, and the slots need the service and the layers. Moving one above what it uses
  // would read an unconstructed pointer.
  std::shared_ptr<platform::engine::GameObject> app = host->CreateObject("App");
  std::shared_ptr<bundles::test::ScriptedBundleLoader> loader =
      std::make_shared<bundles::test::ScriptedBundleLoader>();
  std::shared_ptr<bundles::AssetBundleManager> manager =
      app->AddComponent<bundles::AssetBundleManager>(loader);
  std::shared_ptr<BundleService> service = std::make_shared<BundleService>(manager);
  std::shared_ptr<core::test::FixedLayerService> layers =
      std::make_shared<core::test::FixedLayerService>();
  core::test::ScopedService<IBundleService> _serviceSlot{service};
  core::test::ScopedService<core::ILayerService> _layersSlot{layers};
  test_support::LogCapture logs;
  std::shared_ptr<platform::engine::GameObject> holder;
  std::shared_ptr<ModuleLoader> moduleLoader;
  std::shared_ptr<PrefabBundleLoader> prefabLoader;
};

TEST_F(PrefabBundleLoaderTest, LoadTemplateSwapsTheModuleLoadersInstance) {
  const auto male = PrefabBundleTemplate("Male");
  const auto female = PrefabBundleTemplate("Female");
  prefabLoader->LoadTemplate(male);
  auto first = moduleLoader->Instance();
  ASSERT_TRUE(first);
  prefabLoader->SetPrefab(female);
  ASSERT_TRUE(moduleLoader->Instance());
  // `first` still owns the old object, so its address can't be reused and the inequality proves a
  // new instance.
  EXPECT_NE(moduleLoader->Instance(), first);
  EXPECT_EQ(prefabLoader->Prefab(), female);
  RunFrame();
  EXPECT_TRUE(first->IsDestroyed());
}

TEST_F(PrefabBundleLoaderTest, AUrlBeforeTheStartWaitsForItAndAFailedLoadKeepsTheModule) {
  const auto male = PrefabBundleTemplate("Male");
  prefabLoader->LoadTemplate(male);
  auto shown = moduleLoader->Instance();
  prefabLoader->SetPrefabUrl("hud/compass.prefab");
  EXPECT_EQ(loader->Attempts("hud"), 0);  // not started: only stored
  for (int frame = 0; frame < 8; ++frame) RunFrame();
  // One attempt after eight frames shows that the stored url is requested once, not once per
  // frame.
  EXPECT_EQ(loader->Attempts("hud"), 1);
  // The bundle holds no template at the url: the module stays.
  EXPECT_EQ(moduleLoader->Instance(), shown);
  // The manifest lists no such url, and the error is expected within this very call, since no
  // frame runs before the check.
  prefabLoader->SetPrefabUrl("hud/none.prefab");
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "Prefab wasn't loaded"));
  EXPECT_EQ(moduleLoader->Instance(), shown);
}

}  // namespace
}  // namespace game
