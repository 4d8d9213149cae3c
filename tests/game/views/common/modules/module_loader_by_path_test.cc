#include "game/views/common/modules/module_loader_by_path.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/views/services/resource_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "support/engine/engine_fixture.h"
#include "support/engine/template_builder.h"
#include "support/scoped_service.h"
#include "support/views/fixed_layer_service.h"

namespace game {
namespace {

using platform::engine::GameObject;
using platform::engine::test::TemplateBuilder;

constexpr const char* kCompassPath = "Prefabs/Hud/Compass";

class ModuleLoaderByPathTest : public platform::engine::test::EngineFixture {
 protected:
  ModuleLoaderByPathTest() {
    ground = host->CreateObject("GroundRoot");
    layers->AddLayer(0, ground);
    TemplateBuilder("Compass").RegisterAt(kCompassPath);
    ownTemplate = GameObject::Create("OwnTemplate");
    ownTemplate->SetActive(false);
  }

  // A module loader that would load its own template at start, with the companion beside it.
  std::shared_ptr<ModuleLoader> MakeLoader(const std::string& path) {
    auto object = host->CreateObject("Hud");
    object->SetActive(false);
    auto loader = object->AddComponent<ModuleLoader>();
    loader->ModuleTemplate = ownTemplate;
    object->AddComponent<ModuleLoaderByPath>()->Path = path;
    object->SetActive(true);
    return loader;
  }

  std::shared_ptr<core::test::FixedLayerService> layers =
      std::make_shared<core::test::FixedLayerService>();
  core::test::ScopedService<core::ILayerService> _layersSlot{layers};
  std::shared_ptr<core::ResourceManager> resources =
      host->CreateObject("App")->AddComponent<core::ResourceManager>();
  std::optional<core::test::ScopedService<core::ResourceManager>> _resourcesSlot{std::in_place,
                                                                                 resources};
  std::shared_ptr<GameObject> ground;
  std::shared_ptr<GameObject> ownTemplate;
};

TEST_F(ModuleLoaderByPathTest, TheFirstFrameLoadsTheTemplateAtThePathInsteadOfTheLoadersOwn) {
  auto loader = MakeLoader(kCompassPath);
  EXPECT_TRUE(loader->OnDemand);
  RunFrame();
  auto instance = loader->Instance();
  ASSERT_TRUE(instance);
  EXPECT_EQ(instance->Name().substr(0, 7), "Compass");
  EXPECT_EQ(ground->GetTransform().ChildCount(), 1u);
  auto cached = resources->FindInCache(kCompassPath);
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->Resource, loader->ModuleTemplate.Get());
  RunFrame();
  EXPECT_EQ(ground->GetTransform().ChildCount(), 1u);
}

TEST_F(ModuleLoaderByPathTest, AWrongPathFailsOutOfTheFirstFrameAndLeavesTheLoaderEmpty) {
  resources->Cache<platform::engine::Sprite>(
      "Sprites/Coin", std::make_shared<platform::engine::Sprite>("Coin", platform::engine::Rect{}));
  struct Case {
    std::string path;
    bool withResourceManager;
    std::string failure;
  };
  const Case cases[] = {
      {"Prefabs/Hud/Missing", true, "Cannot load prefab: Prefabs/Hud/Missing"},
      {"Sprites/Coin", true, "Prefab not found! Incorrect Path: Sprites/Coin"},
      {kCompassPath, false, "Service ResourceManager is not available"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    if (!c.withResourceManager) _resourcesSlot.reset();
    console.clear();
    auto loader = MakeLoader(c.path);
    RunFrame();
    EXPECT_FALSE(loader->Instance());
    EXPECT_EQ(ConsoleWith(c.failure).size(), 1u);
  }
  EXPECT_EQ(ground->GetTransform().ChildCount(), 0u);
}

}  // namespace
}  // namespace game
