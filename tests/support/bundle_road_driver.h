#pragma once

// The loading screen's bundle road for the end-to-end tests: authenticate with the bundle
// service's stored manifest hash, hand the reply's manifest over (its text, or the stored one
// with the reply's CDN address when the reply has none), sign in (the personal-data agreement
// accepted once on -16), take the sign-in's failover settings, then LoadRequired() at the given
// limit of every loading layer and, once it is ok, Warmup() at the service's own limits. Both
// loads are watched through the service; what the watchers report is kept per load. Runs on the
// main thread (the commands' callbacks come there); the test runs the frames.
//
//   auto road = std::make_shared<test_support::BundleRoadDriver>(1);
//   road->Start();
//   ASSERT_TRUE(run.RunFramesUntil([&] { return road->Done(); }));
//   EXPECT_EQ(road->Steps().back(), "Warmup ok");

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

class BundleRoadDriver {
 public:
  explicit BundleRoadDriver(int32_t layerLimit = 1);

  void Start();

  bool Done() const;
  // Both loads ended ok.
  bool Loaded() const;
  std::exception_ptr Error() const;
  // "Authenticate", "Manifest from the reply" or "Stored manifest", "SignIn",
  // "UserAgreement.Accept", "LoadRequired", "LoadRequired ok", "Warmup", "Warmup ok", or
  // "Failed" (a failed load: "LoadRequired failed", "Warmup failed").
  std::vector<std::string> Steps() const;
  // The service's known hash when the road started.
  std::optional<std::string> KnownHash() const;
  // The required size the service gave after the sign-in, before the loads.
  std::optional<int64_t> RequiredSize() const;
  WatchedBundleLoad Required() const;
  WatchedBundleLoad Warmup() const;

 private:
  std::shared_ptr<BundleRoadDriverRoad> _road;
};

}  // namespace test_support
