/*
 * Tests bindings that pick a name from a list by the integer Skin and hand it to a prefab or
 * sprite loader as its url. Bindings are added below an inactive screen, given a loader and
 * enabled by activating the screen; each test then sets the index, runs a frame and reads the url
 * stored in the loader. Picks that fail show up as logged errors.
 */
#include "game/views/common/bindings/remote_collection_bindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "core/views/view.h"
#include "game/views/common/bundles/prefab_bundle_loader.h"
#include "game/views/common/bundles/sprite_bundle_loader.h"
#include "logging/log.h"
#include "platform/engine/game_object.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using platform::engine::GameObject;

class RemoteScreenViewModel final : public core::RootSimpleViewModel {
 public:
  core::IntProperty Skin;
  VIEW_MODEL(RemoteScreenViewModel, core::RootSimpleViewModel, VM_FIELD(Skin))
};

// The loaders sit on inactive objects, so they keep the url they are handed without loading.
class RemoteCollectionBindingsTest : public core::test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    screen = GameObject::Create("Screen", *uiRoot);
    screen->SetActive(false);
    screen->AddComponent<core::View<RemoteScreenViewModel>>();
    // The loaders hang beside the screen and not below it, so activating the screen leaves them
    // inactive.
    auto loaders = GameObject::Create("Loaders", *uiRoot);
    loaders->SetActive(false);
    prefabLoader = loaders->AddComponent<PrefabBundleLoader>();
    spriteLoader = loaders->AddComponent<SpriteBundleLoader>();
  }

  RemoteScreenViewModel& ViewModel() const {
    return dynamic_cast<RemoteScreenViewModel&>(
        *screen->GetComponent<core::IView>()->DataContext()->ViewModel());
  }

  // The bindings share the path and the three names, so one index sends the same name to both
  // loaders. Set Loader on the result before activating the screen; left unset, the binding does
  // nothing.
  template <class TBinding>
  std::shared_ptr<TBinding> AddRemoteBinding(const std::string& name) {
    auto binding = GameObject::Create(name, *screen)->AddComponent<TBinding>();
    binding->Path.SetPath("Skin");
    binding->Values = {"skins/red", "skins/green", "skins/blue"};
    return binding;
  }

  std::shared_ptr<GameObject> screen;
  std::shared_ptr<PrefabBundleLoader> prefabLoader;
  std::shared_ptr<SpriteBundleLoader> spriteLoader;
};

TEST_F(RemoteCollectionBindingsTest, ThePickedNameGoesToEachLoaderAndAnUnknownIndexToTheFallback) {
  AddRemoteBinding<RemotePrefabCollectionBinding>("Model")->Loader = prefabLoader;
  AddRemoteBinding<RemoteSpriteCollectionBinding>("Icon")->Loader = spriteLoader;
  AddRemoteBinding<RemoteSpriteCollectionBinding>("Unset");  // no loader: nothing
  screen->SetActive(true);

  struct RemotePickCase {
    int32_t index;
    std::string name;
  };
  // Index 7 is past the three names and falls back to entry 0, "skins/red". It follows index 2, so
  // the url has to change from "skins/blue".
  for (const RemotePickCase& c : {RemotePickCase{1, "skins/green"}, RemotePickCase{2, "skins/blue"},
                                  RemotePickCase{7, "skins/red"}}) {
    ViewModel().Skin.Set(c.index);
    RunFrame();
    EXPECT_EQ(prefabLoader->_prefabUrl, c.name) << c.index;
    EXPECT_EQ(spriteLoader->_spriteUrl, c.name) << c.index;
  }
  // Also covers the binding without a loader, which must not fail when an index arrives.
  EXPECT_FALSE(Logged(logging::LoggingLevel::Error, "Error in properties queue"));
}

TEST_F(RemoteCollectionBindingsTest, AnIndexOutsideTheListAndTheFallbackKeepsTheLoadersUrl) {
  auto binding = AddRemoteBinding<RemoteSpriteCollectionBinding>("Icon");
  binding->Loader = spriteLoader;
  // One past the last valid index 2, so the fallback cannot be used either.
  binding->OutOfRangeCaseIndex = 3;
  screen->SetActive(true);
  // A valid pick first gives the loader a url that differs from entry 0; after -4 has failed,
  // "skins/blue" can just be the url kept from here.
  ViewModel().Skin.Set(2);
  RunFrame();
  ViewModel().Skin.Set(-4);
  RunFrame();
  EXPECT_EQ(spriteLoader->_spriteUrl, "skins/blue");
  EXPECT_TRUE(Logged(logging::LoggingLevel::Error, "Error in properties queue"));
}

}  // namespace
}  // namespace game
