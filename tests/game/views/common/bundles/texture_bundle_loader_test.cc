/*
 * Checks how TextureBundleLoader fills the RawImage beside it, from a url given before its start
 * and from a bundle already in memory. Before the start a url is only stored, and running a frame
 * is what lets the loading begin. Widths identify the picture: the transparent placeholder is 1
 * pixel wide and the photo 4. A failed request must leave the shown texture alone and write an
 * error to the log.
 */
#include "game/views/common/bundles/texture_bundle_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "json/json_main.h"
#include "platform/engine/application.h"
#include "platform/engine/asset_bundle_file.h"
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

constexpr const char* kPhotoUrl = "avatars/photo.png";

// The asset name is the manifest's url with the bundle folder in front. The 32 bytes are 4 x 2
// pixels at four bytes each, and the width of 4 is what the tests look for.
std::vector<platform::engine::BundleFileAsset> TextureLoaderPhotos() {
  return {{std::string("assets/bundles/avatars/") + kPhotoUrl,
           platform::engine::BundleAssetType::Texture,
           platform::engine::AssetBundleFile::ImagePayload(4, 2, std::vector<uint8_t>(32, 7))}};
}

class TextureBundleLoaderTest : public bundles::test::BundleFixture {
 protected:
  TextureBundleLoaderTest() {
    platform::engine::Application::SetVersion("1.89.0");
    service->Initialize().Wait();
    service->SetManifest(
        "http://127.0.0.1:1/cdn",
        json::ToJsonStr(MakeManifest({MakeBundleEntry("avatars", {{"1.89.0", 2, {kPhotoUrl}}}, true,
                                                      false, DownloadPriority::Regular, 1000)})),
        "hash-1");
    loader->scripts["avatars"] = {.steps = 3, .intoMemory = true, .assets = TextureLoaderPhotos()};
    imageObject = host->CreateObject("Photo");
    // Keeps the components from waking in the constructor, so each test decides when activation
    // happens and what is in storage by then.
    imageObject->SetActive(false);
    image = imageObject->AddComponent<platform::engine::RawImage>();
    textureLoader = imageObject->AddComponent<TextureBundleLoader>();
  }

  // The declaration order carries the construction order: app and loader, then the manager, then
  // the service, then the slot that publishes it.
  std::shared_ptr<platform::engine::GameObject> app = host->CreateObject("App");
  std::shared_ptr<bundles::test::ScriptedBundleLoader> loader =
      std::make_shared<bundles::test::ScriptedBundleLoader>();
  std::shared_ptr<bundles::AssetBundleManager> manager =
      app->AddComponent<bundles::AssetBundleManager>(loader);
  std::shared_ptr<BundleService> service = std::make_shared<BundleService>(manager);
  core::test::ScopedService<IBundleService> _serviceSlot{service};
  test_support::LogCapture logs;
  std::shared_ptr<platform::engine::GameObject> imageObject;
  std::shared_ptr<platform::engine::RawImage> image;
  std::shared_ptr<TextureBundleLoader> textureLoader;
};

TEST_F(TextureBundleLoaderTest, AUrlGivenBeforeTheStartLoadsAtTheStart) {
  imageObject->SetActive(true);
  const auto transparent = image->TextureRef.Get();
  ASSERT_TRUE(transparent);
  EXPECT_EQ(transparent->Width(), 1);
  textureLoader->SetTextureUrl(kPhotoUrl);
  EXPECT_EQ(loader->Attempts("avatars"), 0);  // not started: only stored
  // Ends as soon as the texture changes. If it never does, the loop gives up after ten frames and
  // the assertion below fails.
  for (int frame = 0; frame < 10 && image->TextureRef.Get() == transparent; ++frame) RunFrame();
  ASSERT_NE(image->TextureRef.Get(), transparent);
  EXPECT_EQ(image->TextureRef->Width(), 4);
  EXPECT_EQ(loader->Attempts("avatars"), 1);
}

TEST_F(TextureBundleLoaderTest, InMemoryIsShownAtOnceAndAnUnknownUrlKeepsThePicture) {
  bundles::test::PutInMemory(*manager->Storage(), *manager->Storage()->FindBundleInfo("avatars"),
                             TextureLoaderPhotos());
  imageObject->SetActive(true);
  // This frame lets the component start. Without it the url below would only be stored, and the
  // width would still be that of the placeholder.
  RunFrame();
  textureLoader->SetTextureUrl(kPhotoUrl);
  ASSERT_TRUE(image->TextureRef.Get());
  EXPECT_EQ(image->TextureRef->Width(), 4);
  const auto shown = image->TextureRef.Get();
  // The url is missing from the manifest. Picture and log are checked with no frame in between, so
  // the failure has to be reported inside the call.
  textureLoader->SetTextureUrl("avatars/none.png");
  EXPECT_EQ(image->TextureRef.Get(), shown);
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "Texture wasn't loaded"));
}

}  // namespace
}  // namespace game
