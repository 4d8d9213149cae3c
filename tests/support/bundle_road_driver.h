#pragma once

// The loading screen's bundle road for the end-to-end tests: authenticate with the bundle
// service's stored manifest hash, hand the reply's manifest over (its text, or the stored one
// with the reply's CDN address when the reply has none), sign in (the personal-data agreement
// accepted once on -16), take the sign-in's failover settings, then LoadRequired() at the given
// limit of every loading layer and, once it is ok, Warmup() at the service's own limits; with
// `soundPackages`, once the warm-up is ok, the sound package service's Load as the loading screen
// calls it (the packages the sign-in's settings offer). The bundle loads are watched through the
// service, the sound packages through their progress handler; what each reports is kept. Runs on
// the main thread (the commands' callbacks come there); the test runs the frames.
//
//   auto road = std::make_shared<test_support::BundleRoadDriver>(1, true);
//   road->Start();
//   ASSERT_TRUE(run.RunFramesUntil([&] { return road->Done(); }));
//   EXPECT_EQ(road->Steps().back(), "SoundPackages ok");

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bundles/bundle_manifest.h"

namespace test_support {

class BundleRoadDriverRoad;

// What one watched load reported, in order.
struct WatchedBundleLoad {
  int32_t starts = 0;
  // Each call of the count handler: {loaded, total}.
  std::vector<std::pair<int32_t, int32_t>> counts;
  // Each call of the loading-progress handler: {progress, loaded bytes, total bytes}.
  struct Bytes {
    float progress;
    int64_t loaded;
    int64_t total;
  };
  std::vector<Bytes> progress;
  std::vector<bundles::LoadingFailedError> errors;
  int32_t oks = 0;
  int32_t completes = 0;
};

// What the sound packages' progress handler reported, in order.
struct WatchedSoundLoad {
  int32_t starts = 0;
  // Each OnProgressChanged: {index, total}, once per package download that starts.
  std::vector<std::pair<int32_t, int32_t>> counts;
  // Each OnLoadingProgressChanged, 0 to 1 within a download.
  std::vector<float> progress;
  std::vector<bundles::LoadingFailedError> errors;
  int32_t oks = 0;
  // The errors seen when each OnOk came.
  std::vector<size_t> errorsAtOk;
};

class BundleRoadDriver {
 public:
  explicit BundleRoadDriver(int32_t layerLimit = 1, bool soundPackages = false);

  void Start();

  bool Done() const;
  // Both loads ended ok, and the sound packages' step when it was asked for (that step ends
  // only through its OnOk, after any failed package).
  bool Loaded() const;
  std::exception_ptr Error() const;
  // "Authenticate", "Manifest from the reply" or "Stored manifest", "SignIn",
  // "UserAgreement.Accept", "LoadRequired", "LoadRequired ok", "Warmup", "Warmup ok",
  // "SoundPackages", "SoundPackages ok", or "Failed" (a failed load: "LoadRequired failed",
  // "Warmup failed").
  std::vector<std::string> Steps() const;
  // The service's known hash when the road started.
  std::optional<std::string> KnownHash() const;
  // The required size the service gave after the sign-in, before the loads.
  std::optional<int64_t> RequiredSize() const;
  WatchedBundleLoad Required() const;
  WatchedBundleLoad Warmup() const;
  WatchedSoundLoad SoundPackages() const;

 private:
  std::shared_ptr<BundleRoadDriverRoad> _road;
};

}  // namespace test_support
