#include "game/views/common/modules/resource_bindings.h"

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/views/services/resource_manager.h"
#include "core/views/view.h"
#include "game/views/common/modules/module_loader_by_path.h"
#include "game/views/common/view_components.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/resource_folder.h"
#include "platform/engine/resources.h"
#include "platform/engine/template_reader.h"
#include "support/engine/template_builder.h"
#include "support/scoped_service.h"
#include "support/temp_folder.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using logging::LoggingLevel;
using platform::engine::GameObject;
using platform::engine::Sprite;
using platform::engine::Texture;
using platform::engine::test::TemplateBuilder;

class ResourceBindingsViewModel final : public core::RootSimpleViewModel {
 public:
  core::StringProperty Name;
  VIEW_MODEL(ResourceBindingsViewModel, core::RootSimpleViewModel, VM_FIELD(Name))
};

// The message of the exception the log entry carries.
std::string ResourceBindingsFailure(const test_support::CapturedLog& log) {
  try {
    if (log.Exception) std::rethrow_exception(log.Exception);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "<no exception>";
}

class ResourceBindingsTest : public core::test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    resources = host->CreateObject("App")->AddComponent<core::ResourceManager>();
    _resourcesSlot.emplace(resources);
    screen = GameObject::Create("Screen", *uiRoot);
    screen->SetActive(false);
    screen->AddComponent<core::View<ResourceBindingsViewModel>>();
    for (const char* path : {"Ui/Hud/Compass", "Ui/Hud/Map", "Compass"}) {
      TemplateBuilder(std::string(path).substr(std::string(path).rfind('/') + 1)).RegisterAt(path);
    }
    platform::engine::Resources::Add("Icons/coin", coin);
    platform::engine::Resources::Add("Photos/avatar", avatar);
  }
  ~ResourceBindingsTest() override { platform::engine::ResourceFolder::Set({}); }

  ResourceBindingsViewModel& ViewModel() {
    return dynamic_cast<ResourceBindingsViewModel&>(
        *screen->GetComponent<core::IView>()->DataContext()->ViewModel());
  }

  // A child of the screen bound to Name.
  template <class TBinding>
  std::shared_ptr<TBinding> AddBinding(const std::string& name,
                                       const std::function<void(GameObject&, TBinding&)>& setUp) {
    auto object = GameObject::Create(name, *screen);
    auto binding = object->AddComponent<TBinding>();
    binding->Path.SetPath("Name");
    setUp(*object, *binding);
    return binding;
  }

  // An on-demand module loader in the UI layer, and a binding aimed at it.
  std::shared_ptr<ModuleLoader> AddModuleBinding(const std::string& resourcesPath) {
    auto loaderObject = GameObject::Create("Slot", *screen);
    auto loader = loaderObject->AddComponent<ModuleLoader>();
    loader->OnDemand = true;
    loader->Layer = core::LayerId::Forms;
    AddBinding<ModuleLoaderBinding>("Binding", [&](GameObject&, ModuleLoaderBinding& binding) {
      binding.ModuleLoader = loader;
      binding.ResourcesPath = resourcesPath;
    });
    return loader;
  }

  std::shared_ptr<core::ResourceManager> resources;
  std::optional<core::test::ScopedService<core::ResourceManager>> _resourcesSlot;
  std::shared_ptr<GameObject> screen;
  std::shared_ptr<Sprite> coin = std::make_shared<Sprite>("coin", platform::engine::Rect{});
  std::shared_ptr<Sprite> fallbackSprite =
      std::make_shared<Sprite>("fallback", platform::engine::Rect{});
  std::shared_ptr<Texture> avatar = std::make_shared<Texture>("avatar", 4, 4);
  std::shared_ptr<Texture> fallbackTexture = std::make_shared<Texture>("fallback", 1, 1);
};

TEST_F(ResourceBindingsTest, TheModuleBindingLoadsTheTemplateAtTheJoinedNameWithoutCaching) {
  struct Case {
    std::string resourcesPath;
    std::string path;  // for the text "Compass"
    std::shared_ptr<ModuleLoader> loader;
  };
  Case cases[] = {{"Ui/Hud", "Ui/Hud/Compass", nullptr}, {"", "Compass", nullptr}};
  for (Case& c : cases) c.loader = AddModuleBinding(c.resourcesPath);
  screen->SetActive(true);
  ViewModel().Name.Set("Compass");
  RunFrame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_TRUE(c.loader->Instance());
    EXPECT_EQ(c.loader->ModuleTemplate.Get(),
              platform::engine::Resources::Load<GameObject>(c.path));
    EXPECT_EQ(c.loader->Instance()->GetTransform().Parent(), &uiRoot->GetTransform());
    EXPECT_FALSE(resources->FindInCache(c.path));
  }
}

TEST_F(ResourceBindingsTest, ANewTemplateWaitsWhileTheLoaderStillHoldsAnInstance) {
  auto loader = AddModuleBinding("Ui/Hud");
  screen->SetActive(true);
  ViewModel().Name.Set("Compass");
  RunFrame();
  auto compass = loader->Instance();
  ASSERT_TRUE(compass);

  ViewModel().Name.Set("Map");
  RunFrame();
  EXPECT_EQ(loader->Instance(), compass);
  EXPECT_EQ(loader->ModuleTemplate.Get(),
            platform::engine::Resources::Load<GameObject>("Ui/Hud/Map"));
  loader->UnLoad();
  loader->Load();
  ASSERT_TRUE(loader->Instance());
  EXPECT_EQ(loader->Instance()->Name().substr(0, 3), "Map");
}

TEST_F(ResourceBindingsTest, ANameOutsideTheResourcesFolderLoadsNothing) {
  test_support::TempFolder folder;
  std::filesystem::create_directories(folder / "resources");
  std::ofstream(folder / "Outside.json") << R"({"name": "Outside", "active": false})";
  std::ofstream(folder / "resources" / "Inside.json") << R"({"name": "Inside", "active": false})";
  platform::engine::ResourceFolder::Set(folder / "resources");
  auto loader = AddModuleBinding("");
  screen->SetActive(true);
  ViewModel().Name.Set("../Outside");
  RunFrame();
  EXPECT_FALSE(loader->Instance());
  auto failure = logs.Find(LoggingLevel::Error, "Error in properties queue");
  ASSERT_TRUE(failure);
  EXPECT_EQ(ResourceBindingsFailure(*failure), "Cannot load prefab: ../Outside");

  ViewModel().Name.Set("Inside");  // the folder itself serves
  RunFrame();
  ASSERT_TRUE(loader->Instance());
  EXPECT_EQ(loader->Instance()->Name().substr(0, 6), "Inside");
}

TEST_F(ResourceBindingsTest, TheSpriteLoaderFallsBackToItsDefaultOnAnEmptyNameOrAMissingSprite) {
  std::shared_ptr<platform::engine::Image> image;
  AddBinding<SpriteLoader>("Icon", [&](GameObject& object, SpriteLoader& loader) {
    image = object.AddComponent<platform::engine::Image>();
    loader.ImageReceiver = image;
    loader.DefaultSprite = fallbackSprite;
    loader.ResourcesPath = "Icons";
  });
  const std::string notSet = "Sprite name not set properly. Default sprite is set";
  const auto errors = [&](const std::string& text) {
    int count = 0;
    for (const auto& log : logs.Logs()) {
      count += log.Level == LoggingLevel::Error && log.Message.find(text) != std::string::npos;
    }
    return count;
  };
  screen->SetActive(true);
  RunFrame();  // bound with no name yet
  EXPECT_EQ(image->SpriteRef.Get(), fallbackSprite);
  EXPECT_EQ(errors(notSet), 1);

  ViewModel().Name.Set("coin");
  RunFrame();
  EXPECT_EQ(image->SpriteRef.Get(), coin);
  EXPECT_FALSE(resources->FindInCache("Icons/coin"));

  ViewModel().Name.Set("missing");
  RunFrame();
  EXPECT_EQ(image->SpriteRef.Get(), fallbackSprite);
  EXPECT_EQ(errors("Could not load sprite. Default sprite is set. Error = Cannot load prefab: "
                   "Icons/missing"),
            1);

  ViewModel().Name.Set("coin");
  RunFrame();
  ViewModel().Name.Set("");
  RunFrame();
  EXPECT_EQ(image->SpriteRef.Get(), fallbackSprite);
  EXPECT_EQ(errors(notSet), 2);
}

TEST_F(ResourceBindingsTest, TheTextureLoaderFallsBackOnlyOnAnEmptyName) {
  std::shared_ptr<platform::engine::RawImage> image;
  AddBinding<TextureLoader>("Photo", [&](GameObject& object, TextureLoader& loader) {
    image = object.AddComponent<platform::engine::RawImage>();
    loader.ImageReceiver = image;
    loader.DefaultTexture2D = fallbackTexture;
    loader.ResourcesPath = "Photos";
  });
  screen->SetActive(true);
  RunFrame();
  EXPECT_EQ(image->TextureRef.Get(), fallbackTexture);
  EXPECT_EQ(logs.Count(LoggingLevel::Error), 0u);

  ViewModel().Name.Set("avatar");
  RunFrame();
  EXPECT_EQ(image->TextureRef.Get(), avatar);

  ViewModel().Name.Set("missing");
  RunFrame();
  EXPECT_EQ(image->TextureRef.Get(), avatar);
  auto failure = logs.Find(LoggingLevel::Error, "Error in properties queue");
  ASSERT_TRUE(failure);
  EXPECT_EQ(ResourceBindingsFailure(*failure), "Cannot load prefab: Photos/missing");
}

TEST_F(ResourceBindingsTest, EachBindingRequiresTheResourceManager) {
  _resourcesSlot.reset();
  AddBinding<ModuleLoaderBinding>("Module", [](GameObject&, ModuleLoaderBinding&) {});
  AddBinding<SpriteLoader>("Sprite", [](GameObject&, SpriteLoader&) {});
  AddBinding<TextureLoader>("Texture", [](GameObject&, TextureLoader&) {});
  screen->SetActive(true);
  RunFrame();
  for (const char* binding :
       {"game::ModuleLoaderBinding (UI/Screen/Module)", "game::SpriteLoader (UI/Screen/Sprite)",
        "game::TextureLoader (UI/Screen/Texture)"}) {
    SCOPED_TRACE(binding);
    auto failures = ConsoleWith(binding);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("Couldn't find ResourceManager service."), std::string::npos);
  }
}

TEST_F(ResourceBindingsTest, EachLoaderOfAMissingMemberLogsItsBindError) {
  std::shared_ptr<platform::engine::Image> image;
  AddBinding<ModuleLoaderBinding>(
      "Module", [](GameObject&, ModuleLoaderBinding& binding) { binding.Path.SetPath("Missing"); });
  AddBinding<SpriteLoader>("Sprite", [&](GameObject& object, SpriteLoader& loader) {
    image = object.AddComponent<platform::engine::Image>();
    loader.ImageReceiver = image;
    loader.Path.SetPath("Missing");
  });
  AddBinding<TextureLoader>(
      "Texture", [](GameObject&, TextureLoader& loader) { loader.Path.SetPath("Missing"); });
  screen->SetActive(true);
  RunFrame();
  int errors = 0;
  for (const auto& log : logs.Logs()) {
    if (log.Level == LoggingLevel::Error && log.Message == "Binding error: Bind()") {
      EXPECT_EQ(ResourceBindingsFailure(log), "Value cannot be null.");
      ++errors;
    }
  }
  EXPECT_EQ(errors, 3);
  EXPECT_FALSE(image->SpriteRef.Get());  // nothing was shown
}

TEST_F(ResourceBindingsTest, ATemplateNamesTheModuleComponentsWithTheirFields) {
  RegisterViewComponents(platform::engine::ComponentRegistry::Shared());
  platform::engine::Resources::Add("Icons/default", fallbackSprite);
  platform::engine::Resources::Add("Photos/default", fallbackTexture);
  auto read = platform::engine::ReadTemplate(R"({
    "name": "Hud", "active": false,
    "components": [
      {"type": "Image"}, {"type": "RawImage"},
      {"type": "ModuleLoader", "OnDemand": true, "DontDestoy": true},
      {"type": "ModuleLoaderByPath", "Path": "Ui/Hud/Compass"},
      {"type": "ModuleLoaderBinding", "Path": "Name", "ModuleLoader": "@",
       "ResourcesPath": "Ui/Hud"},
      {"type": "SpriteLoader", "Path": "Name", "ImageReceiver": "@",
       "DefaultSprite": "Icons/default", "ResourcesPath": "Icons"},
      {"type": "TextureLoader", "Path": "Name", "ImageReceiver": "@",
       "DefaultTexture2D": "Photos/default", "ResourcesPath": "Photos"}]})",
                                             "Hud.json");
  ASSERT_TRUE(read);
  auto loader = read->GetComponent<ModuleLoader>();
  ASSERT_TRUE(loader);
  EXPECT_TRUE(loader->OnDemand);
  EXPECT_TRUE(loader->DontDestoy);
  EXPECT_EQ(read->GetComponent<ModuleLoaderByPath>()->Path, "Ui/Hud/Compass");
  auto moduleBinding = read->GetComponent<ModuleLoaderBinding>();
  EXPECT_EQ(moduleBinding->ModuleLoader.Get(), loader);
  EXPECT_EQ(moduleBinding->ResourcesPath, "Ui/Hud");
  auto spriteLoader = read->GetComponent<SpriteLoader>();
  EXPECT_EQ(spriteLoader->ImageReceiver.Get(), read->GetComponent<platform::engine::Image>());
  EXPECT_EQ(spriteLoader->DefaultSprite.Get(), fallbackSprite);
  auto textureLoader = read->GetComponent<TextureLoader>();
  EXPECT_EQ(textureLoader->ImageReceiver.Get(), read->GetComponent<platform::engine::RawImage>());
  EXPECT_EQ(textureLoader->DefaultTexture2D.Get(), fallbackTexture);
  EXPECT_EQ(textureLoader->ResourcesPath, "Photos");
}

}  // namespace
}  // namespace game
