/*
 * Follows a sprite url from SpriteBundleLoader through the bundle service to the Image on the same
 * object. A transparent placeholder stands in until a picture arrives, either in the same call
 * when the bundle is in memory or some frames later when the scripted loader has to deliver it.
 * The tests compare the Image's sprite with that placeholder to tell the two stages apart. The
 * object is left inactive by the fixture, so a test can prepare storage or fields before calling
 * Activate().
 */
#include "game/views/common/bundles/sprite_bundle_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "json/json_main.h"
#include "platform/engine/application.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/asset_bundle_file.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "support/bundle_fixture.h"
#include "support/log_capture.h"
#include "support/scoped_service.h"
#include "support/scripted_bundle_loader.h"

namespace game {
namespace {

using bundles::DownloadPriority;
using bundles::test::MakeBundleEntry;
using bundles::test::MakeManifest;
using logging::LoggingLevel;

constexpr const char* kIconUrl = "ui/icon.png";
constexpr const char* kOtherUrl = "ui/other.png";

// The assets are stored under the bundle's folder prefix, while the manifest and SetSpriteUrl use
// the bare url, so both forms have to stay in step. The payload of 24 bytes is 2 x 3 pixels at
// four bytes each.
std::vector<platform::engine::BundleFileAsset> SpriteLoaderIcons() {
  std::vector<platform::engine::BundleFileAsset> assets;
  for (const char* url : {kIconUrl, kOtherUrl}) {
    assets.push_back(
        {std::string("assets/bundles/ui_icons/") + url, platform::engine::BundleAssetType::Sprite,
         platform::engine::AssetBundleFile::ImagePayload(2, 3, std::vector<uint8_t>(24, 9))});
  }
  return assets;
}

// Records what it was told.
class SpriteLoaderVisualizerProbe final : public ProgressVisualizer {
 public:
  void SetIsProcessing(bool isProcessing) override { calls.push_back(isProcessing); }
  // Keeps the calls in order with repeats, so a doubled or missing notification changes the
  // vector.
  std::vector<bool> calls;
  ENGINE_COMPONENT(SpriteLoaderVisualizerProbe, ProgressVisualizer);
};

class SpriteBundleLoaderTest : public bundles::test::BundleFixture {
 protected:
  SpriteBundleLoaderTest() {
    // The fixture is constructed anew for each test, so this registration is repeated on the
    // shared registry when tests run in one process.
    platform::engine::ComponentRegistry::Shared().Register<SpriteLoaderVisualizerProbe>();
    platform::engine::Application::SetVersion("1.89.0");
    service->Initialize().Wait();
    service->SetManifest("http://127.0.0.1:1/cdn",
                         json::ToJsonStr(MakeManifest(
                             {MakeBundleEntry("ui_icons", {{"1.89.0", 7, {kIconUrl, kOtherUrl}}},
                                              true, false, DownloadPriority::Regular, 48000)})),
                         "hash-1");
    // Several steps keep the download from finishing inside the call that requests it, which
    // leaves the placeholder visible for the tests to observe.
    loader->scripts["ui_icons"] = {.steps = 3, .intoMemory = true, .assets = SpriteLoaderIcons()};
    imageObject = host->CreateObject("Icon");
    imageObject->SetActive(false);
    image = imageObject->AddComponent<platform::engine::Image>();
    spriteLoader = imageObject->AddComponent<SpriteBundleLoader>();
  }

  void Activate() { imageObject->SetActive(true); }

  std::shared_ptr<platform::engine::GameObject> app = host->CreateObject("App");
  std::shared_ptr<bundles::test::ScriptedBundleLoader> loader =
      std::make_shared<bundles::test::ScriptedBundleLoader>();
  std::shared_ptr<bundles::AssetBundleManager> manager =
      app->AddComponent<bundles::AssetBundleManager>(loader);
  std::shared_ptr<BundleService> service = std::make_shared<BundleService>(manager);
  core::test::ScopedService<IBundleService> _serviceSlot{service};
  test_support::LogCapture logs;
  std::shared_ptr<platform::engine::GameObject> imageObject;
  std::shared_ptr<platform::engine::Image> image;
  std::shared_ptr<SpriteBundleLoader> spriteLoader;
};

TEST_F(SpriteBundleLoaderTest, AnImageWithoutSpriteShowsTheTransparentOne) {
  Activate();
  // Comparing pointers works because NullSprite() hands out the same sprite on each call.
  EXPECT_EQ(image->SpriteRef.Get(), SpriteBundleLoader::NullSprite());
  EXPECT_EQ(SpriteBundleLoader::NullSprite()->GetRect(), (platform::engine::Rect{0, 0, 1, 1}));
}

TEST_F(SpriteBundleLoaderTest, ABundleInMemoryShowsTheSpriteInTheSameCall) {
  // Filling the storage first lets the url be served without the scripted loader, hence the zero
  // attempts below.
  bundles::test::PutInMemory(*manager->Storage(), *manager->Storage()->FindBundleInfo("ui_icons"),
                             SpriteLoaderIcons());
  Activate();
  // No frame has run since the activation, so the sprite loader must act on a url without waiting
  // for its first frame.
  spriteLoader->SetSpriteUrl(kIconUrl);
  ASSERT_TRUE(image->SpriteRef.Get());
  EXPECT_NE(image->SpriteRef.Get(), SpriteBundleLoader::NullSprite());
  EXPECT_EQ(loader->Attempts("ui_icons"), 0);
}

TEST_F(SpriteBundleLoaderTest, ADownloadRunsTheVisualizerUntilThePictureArrives) {
  auto probeObject = platform::engine::GameObject::Create("Spinner", *imageObject);
  auto probe = probeObject->AddComponent<SpriteLoaderVisualizerProbe>();
  spriteLoader->_progressVisualizer = probe;
  Activate();
  spriteLoader->SetSpriteUrl(kIconUrl);
  EXPECT_EQ(image->SpriteRef.Get(), SpriteBundleLoader::NullSprite());
  // Stops at the first frame with a real picture. The limit of ten turns a load that never arrives
  // into a failed expectation instead of an endless loop.
  for (int frame = 0; frame < 10 && image->SpriteRef.Get() == SpriteBundleLoader::NullSprite();
       ++frame) {
    RunFrame();
  }
  EXPECT_NE(image->SpriteRef.Get(), SpriteBundleLoader::NullSprite());
  EXPECT_EQ(image->SpriteRef->Name().empty(), false);
  // One true and one false: the visualizer starts once for the download and stops once when it
  // ends.
  EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));

  // The same url again does nothing.
  const auto shown = image->SpriteRef.Get();
  spriteLoader->SetSpriteUrl(kIconUrl);
  EXPECT_EQ(image->SpriteRef.Get(), shown);
}

TEST_F(SpriteBundleLoaderTest, TheNewestUrlWinsAndAFailedLoadKeepsThePicture) {
  Activate();
  RunFrame();
  spriteLoader->SetSpriteUrl(kIconUrl);
  // Replaces the first url before any frame has run. Both urls live in the same bundle, so only
  // the choice of asset can tell which request won.
  spriteLoader->SetSpriteUrl(kOtherUrl);
  // Runs all ten frames rather than stopping at the first change, so that a late result for the
  // first url would overwrite the picture and be noticed.
  for (int frame = 0; frame < 10; ++frame) RunFrame();
  ASSERT_TRUE(image->SpriteRef.Get());
  const auto shown = image->SpriteRef.Get();
  // The bundle has arrived by now, so both sprites can be fetched synchronously and told apart by
  // name.
  EXPECT_EQ(shown->Name(), service->LoadAssetSync<platform::engine::Sprite>(kOtherUrl)->Name());
  EXPECT_NE(shown->Name(), service->LoadAssetSync<platform::engine::Sprite>(kIconUrl)->Name());

  spriteLoader->SetSpriteUrl("ui/unknown.png");
  // The extra frames give a delayed replacement the chance to appear before the picture is
  // compared.
  for (int frame = 0; frame < 5; ++frame) RunFrame();
  EXPECT_EQ(image->SpriteRef.Get(), shown);
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "Sprite wasn't loaded"));
}

}  // namespace
}  // namespace game
