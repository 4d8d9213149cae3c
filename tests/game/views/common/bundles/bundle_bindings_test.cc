/*
 * Checks how the sprite and texture bindings build the url they give to the bundle loader on the
 * same object. The view model's one string member is delivered in RunFrame, and the tests then
 * read the url the loader has stored. The two bindings differ in how they treat an empty bundle
 * path.
 */
#include "game/views/common/bundles/bundle_bindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/views/view.h"
#include "platform/engine/game_object.h"
#include "support/scoped_service.h"
#include "support/scripted_bundle_loader.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using platform::engine::GameObject;

class BundleBindingsViewModel final : public core::RootSimpleViewModel {
 public:
  core::StringProperty Icon;
  VIEW_MODEL(BundleBindingsViewModel, core::RootSimpleViewModel, VM_FIELD(Icon))
};

class BundleBindingsTest : public core::test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // The manager works with a scripted loader, so a url set by a binding leads to no real
    // download.
    manager = host->CreateObject("App")->AddComponent<bundles::AssetBundleManager>(
        std::make_shared<bundles::test::ScriptedBundleLoader>());
    service = std::make_shared<BundleService>(manager);
    // The slot is optional because the service it publishes is only made in SetUp. Declared after
    // the service, it is destroyed before it.
    _serviceSlot.emplace(service);
    screen = GameObject::Create("Screen", *uiRoot);
    screen->SetActive(false);
    screen->AddComponent<core::View<BundleBindingsViewModel>>();
  }

  BundleBindingsViewModel& ViewModel() {
    return dynamic_cast<BundleBindingsViewModel&>(
        *screen->GetComponent<core::IView>()->DataContext()->ViewModel());
  }

  std::shared_ptr<bundles::AssetBundleManager> manager;
  std::shared_ptr<BundleService> service;
  std::optional<core::test::ScopedService<IBundleService>> _serviceSlot;
  std::shared_ptr<GameObject> screen;
};

TEST_F(BundleBindingsTest, TheSpriteBindingJoinsTheBundlePathOnlyWhenItIsSet) {
  // Makes two children of the screen, the one without a bundle path first. The checks below find
  // them by that order, as children 0 and 1, so nothing else may be added to the screen before
  // them.
  for (const std::string& bundlePath : {std::string(), std::string("icons")}) {
    auto object = GameObject::Create("Icon" + bundlePath, *screen);
    object->AddComponent<SpriteBundleLoader>();
    auto binding = object->AddComponent<SpriteBundleBinding>();
    binding->Path.SetPath("Icon");
    binding->BundlePath = bundlePath;
  }
  screen->SetActive(true);
  ViewModel().Icon.Set("coin.png");
  RunFrame();
  EXPECT_EQ(
      screen->GetTransform().GetChild(0).Owner().GetComponent<SpriteBundleLoader>()->_spriteUrl,
      "coin.png");
  EXPECT_EQ(
      screen->GetTransform().GetChild(1).Owner().GetComponent<SpriteBundleLoader>()->_spriteUrl,
      "icons/coin.png");
}

// The bundle path is left empty here. This binding still puts the separator in front, giving
// "/face.png", where the sprite binding would pass the bare name.
TEST_F(BundleBindingsTest, TheTextureBindingAlwaysJoinsAndSkipsAnEmptyValue) {
  auto object = GameObject::Create("Photo", *screen);
  auto loader = object->AddComponent<TextureBundleLoader>();
  auto binding = object->AddComponent<TextureBundleBinding>();
  binding->Path.SetPath("Icon");
  screen->SetActive(true);
  // Delivers the member while it is still empty; the loader's url has to stay untouched.
  RunFrame();
  EXPECT_EQ(loader->_textureUrl, "");  // nothing for an empty value
  ViewModel().Icon.Set("face.png");
  RunFrame();
  EXPECT_EQ(loader->_textureUrl, "/face.png");
}

}  // namespace
}  // namespace game
