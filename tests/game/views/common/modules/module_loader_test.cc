#include "game/views/common/modules/module_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/views/view_contracts.h"
#include "platform/engine/component_registry.h"
#include "support/engine/engine_fixture.h"
#include "support/log_capture.h"
#include "support/scoped_service.h"
#include "support/views/fixed_layer_service.h"

namespace game {
namespace {

using logging::LoggingLevel;

// Counts the binds it gets.
class ModuleLoaderBindProbe final : public platform::engine::Component, public core::IBinding {
 public:
  void Bind() override { ++binds; }
  void Unbind() override {}
  int binds = 0;

  ENGINE_COMPONENT(ModuleLoaderBindProbe, Component);
};

class ModuleLoaderTest : public platform::engine::test::EngineFixture {
 protected:
  ModuleLoaderTest() {
    platform::engine::ComponentRegistry::Shared().Register<ModuleLoaderBindProbe>();
    ground = host->CreateObject("GroundRoot");
    hud = host->CreateObject("HudRoot");
    hud->SetLayer(5);
    layers->AddLayer(0, ground);
    layers->AddLayer(4, hud);
    module = platform::engine::GameObject::Create("Compass");
    module->SetActive(false);
    auto inner = platform::engine::GameObject::Create("Needle", *module);
    inner->SetActive(false);
    inner->AddComponent<ModuleLoaderBindProbe>();
  }

  // A loader on a fresh object, on demand unless told.
  std::shared_ptr<ModuleLoader> MakeLoader(bool onDemand = true) {
    auto object = host->CreateObject("Loader");
    object->SetActive(false);
    auto loader = object->AddComponent<ModuleLoader>();
    loader->OnDemand = onDemand;
    loader->ModuleTemplate = module;
    object->SetActive(true);
    return loader;
  }

  std::shared_ptr<core::test::FixedLayerService> layers =
      std::make_shared<core::test::FixedLayerService>();
  core::test::ScopedService<core::ILayerService> _layersSlot{layers};
  test_support::LogCapture logs;
  std::shared_ptr<platform::engine::GameObject> ground;
  std::shared_ptr<platform::engine::GameObject> hud;
  std::shared_ptr<platform::engine::GameObject> module;
};

TEST_F(ModuleLoaderTest, LoadsOnceIntoItsLayerActiveAndBound) {
  auto loader = MakeLoader();
  loader->Layer = core::LayerId::HUD;
  loader->Load();
  auto instance = loader->Instance();
  ASSERT_TRUE(instance);
  EXPECT_EQ(instance->GetTransform().Parent(), &hud->GetTransform());
  EXPECT_TRUE(instance->ActiveSelf());
  EXPECT_EQ(instance->Layer(), 5);
  auto probe = instance->GetComponentInChildren<ModuleLoaderBindProbe>(true);
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->binds, 1);

  loader->Load();
  EXPECT_EQ(loader->Instance(), instance);
  EXPECT_EQ(hud->GetTransform().ChildCount(), 1u);
}

TEST_F(ModuleLoaderTest, StartLoadsUnlessOnDemandAndChildModeUsesItsOwnObject) {
  auto onDemand = MakeLoader(true);
  auto atStart = MakeLoader(false);
  atStart->AsGameObjectChild = true;
  RunFrame();
  EXPECT_FALSE(onDemand->Instance());
  ASSERT_TRUE(atStart->Instance());
  EXPECT_EQ(atStart->Instance()->GetTransform().Parent(), &atStart->GetTransform());
}

TEST_F(ModuleLoaderTest, UnLoadThenSetTemplateAndLoadSwapsTheModule) {
  auto loader = MakeLoader();
  loader->UnLoad();  // empty: nothing
  loader->Load();
  auto first = loader->Instance();
  loader->UnLoad();
  EXPECT_FALSE(loader->Instance());
  RunFrame();
  EXPECT_TRUE(first->IsDestroyed());

  auto other = platform::engine::GameObject::Create("Female");
  other->SetActive(false);
  loader->SetTemplateAndLoad(other);
  EXPECT_EQ(loader->ModuleTemplate.Get(), other);
  ASSERT_TRUE(loader->Instance());
  EXPECT_EQ(loader->Instance()->Name().substr(0, 6), "Female");
}

TEST_F(ModuleLoaderTest, TheInstanceGoesWithTheLoaderUnlessDontDestoy) {
  for (bool keep : {false, true}) {
    auto loader = MakeLoader();
    loader->DontDestoy = keep;
    loader->Load();
    auto instance = loader->Instance();
    platform::engine::Destroy(loader->Owner().shared_from_this());
    RunFrame();
    RunFrame();
    EXPECT_EQ(instance->IsDestroyed(), !keep) << keep;
  }
}

TEST_F(ModuleLoaderTest, AMissingOrUninstantiableTemplateIsLoggedAndLeavesItEmpty) {
  auto loader = MakeLoader();
  loader->ModuleTemplate = nullptr;
  loader->Load();
  EXPECT_FALSE(loader->Instance());
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "ModuleLoader fail: 'Module' is null @Loader"));
}

}  // namespace
}  // namespace game
