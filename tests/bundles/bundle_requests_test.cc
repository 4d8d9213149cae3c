/*
 * Checks the request objects that wait for a bundle, an asset or a scene: how their addresses
 * build on the shared bundle info, and what turns each of them ready.
 */
#include "bundles/bundle_requests.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/graphic.h"

namespace bundles {
namespace {

std::shared_ptr<const BundleInfo> RequestedBundle() {
  BundleClientVersionInfo build;
  build.BundleVersion = 3;
  build.BundlePath = "assets/bundles/ui_common";
  return std::make_shared<const BundleInfo>(build, "ui_common", 0, AppVersion{1, 89, 0}, true,
                                            false, DownloadPriority::High, 20480);
}

TEST(BundleRequestsTest, ABundleRequestHasNoUrlAndReadsAsItsNameAndAttempt) {
  BundleRequest request(RequestedBundle());
  EXPECT_EQ(request.Url(), "");
  // Path and request URL are joined with a slash. The URL is empty here, so the slash is left at
  // the end.
  EXPECT_EQ(request.FullUrl(), "assets/bundles/ui_common/");
  request.Attempt = 1;
  EXPECT_EQ(request.ToString(), "ui_common | Attempt: 1");
  EXPECT_FALSE(request.IsReady());
  request.Ready = true;
  EXPECT_TRUE(request.IsReady());
}

TEST(BundleRequestsTest, AnAssetRequestIsReadyWhileItsAssetIsAlive) {
  EditableBundleAssetRequestOf<platform::engine::Sprite> request("ui/atlas.png", RequestedBundle());
  EXPECT_EQ(request.FullUrl(), "assets/bundles/ui_common/ui/atlas.png");
  EXPECT_EQ(request.AssetType(), std::type_index(typeid(platform::engine::Sprite)));
  EXPECT_FALSE(request.IsReady());
  auto sprite = std::make_shared<platform::engine::Sprite>("atlas", platform::engine::Rect{});
  request.SetAsset(sprite);
  EXPECT_TRUE(request.IsReady());
  // An asset unloaded with its bundle is destroyed: the request is no longer ready.
  platform::engine::DestroyImmediate(*sprite);
  // The test still holds the shared pointer, so a check for null would pass; readiness has to
  // follow the destroyed state of the engine object.
  EXPECT_FALSE(request.IsReady());

  EditableBundleSceneRequest scene("home", RequestedBundle());
  EXPECT_FALSE(scene.IsReady());
  // No asset is given to this request, so it becomes ready by being told.
  scene.SetReady();
  EXPECT_TRUE(scene.IsReady());
}

}  // namespace
}  // namespace bundles
