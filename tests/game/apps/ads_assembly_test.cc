/*
 * Runs the assembled client to its loop and tests the registered ads service there: one rewarded
 * video from request to close, and the test device id. Events arrive while frames run, so the test
 * waits by running frames until its counters change.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "core/app/app.h"
#include "game/view_models/common/ads_service.h"
#include "plugins/ads/ads_service.h"
#include "plugins/device/device_service.h"
#include "support/app_assembly.h"

namespace game {
namespace {

class AdsAssemblyTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can rely on started
  // services.
  void SetUp() override { ASSERT_TRUE(assembly.RunUntil(core::AppUpdateState::Loop)); }

  // Frames until `done`; the house-ads network answers on its own thread, so the wait is
  // bounded by time.
  bool RunFramesUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      assembly.RunFrame();
    }
    return true;
  }

  test::AppAssembly assembly;
};

TEST_F(AdsAssemblyTest, ARewardedVideoThroughTheRegisteredServiceLoadsRewardsAndCloses) {
  auto ads = core::App::Get<plugins::IAdsService>();
  ASSERT_TRUE(ads);
  int loaded = 0;
  int rewarded = 0;
  int closed = 0;
  // The subscriptions are declared after the counters and so end before them; the handlers hold
  // references to the counters.
  auto onLoaded = ads->OnVideoAdLoaded().SubscribeScoped([&] { ++loaded; });
  auto onRewarded = ads->OnAdRewarded().SubscribeScoped([&] { ++rewarded; });
  auto onClosed = ads->OnAdClosed().SubscribeScoped([&] { ++closed; });

  ads->RequestRewardVideo();
  ASSERT_TRUE(RunFramesUntil([&] { return loaded == 1; }));
  EXPECT_TRUE(ads->IsAdVideoLoaded());
  ads->ShowVideoAd();
  ASSERT_TRUE(RunFramesUntil([&] { return closed == 1; }));
  EXPECT_EQ(rewarded, 1);
  EXPECT_FALSE(ads->IsAdVideoLoaded());
}

TEST_F(AdsAssemblyTest, TheTestDeviceIdIsTheDevicesUniqueIdInUpperCase) {
  auto ads = core::App::Get<AdsService>();
  auto device = core::App::Get<plugins::IDeviceService>();
  ASSERT_TRUE(ads && device);
  std::string expected = device->DeviceUniqueIdentifier();
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Two empty ids would be equal and prove nothing.
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(ads->TestDeviceId(), expected);
}

}  // namespace
}  // namespace game
