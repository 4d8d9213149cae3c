#pragma once

// Recording stand-ins for the services the authentication hands the account to: the
// advertisement manager (also its sign-in events, in order) and the ads service. Any thread.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/ads/ads_service.h"
#include "plugins/advertisement/advertisement_service.h"
#include "support/recording_user_ids.h"

namespace test_support {

// An app-tracking permission the test sets; counts the requests for it.
class ScriptedAppTracking final : public plugins::IAppTracking {
 public:
  plugins::TrackingAuthorizationStatus Status() const override { return status; }
  void FetchStatus() override { ++fetches; }

  plugins::TrackingAuthorizationStatus status = plugins::TrackingAuthorizationStatus::Authorized;
  int fetches = 0;
};

class RecordingAdvertisementService final : public plugins::IAdvertisementService,
                                            public RecordingUserIds {
 public:
  void SetUserId(std::string_view userId) override { RecordUserId(userId); }
  void TrackEvent(plugins::AdvertisingEvent adEvent,
                  const std::map<std::string, std::string>& parameters) override {
    Record("TrackEvent(" + std::to_string(static_cast<int32_t>(adEvent)) + "," +
           std::to_string(parameters.size()) + ")");
  }
  void OnGameSessionStart(std::optional<base::DateTime> firstLaunchDate) override {
    Record(firstLaunchDate ? "OnGameSessionStart(date)" : "OnGameSessionStart(none)");
  }
  void TryReportReachesLevel(int32_t level) override {
    Record("TryReportReachesLevel(" + std::to_string(level) + ")");
  }
  plugins::IAppTracking& AppTracking() override { return appTracking; }

  // The event calls in order: "TryReportReachesLevel(3)", "TrackEvent(10,0)",
  // "OnGameSessionStart(none)".
  std::vector<std::string> Events() const {
    std::lock_guard lock(_mutex);
    return _events;
  }

  ScriptedAppTracking appTracking;

 private:
  void Record(std::string call) {
    std::lock_guard lock(_mutex);
    _events.push_back(std::move(call));
  }

  mutable std::mutex _mutex;
  std::vector<std::string> _events;
};

// Answers `loaded` for the loaded flag and counts the requests and shows; the test raises the
// events itself.
class RecordingAdsService final : public plugins::IAdsService, public RecordingUserIds {
 public:
  AdEvent& OnAdClosed() override { return closed; }
  AdEvent& OnAdRewarded() override { return rewarded; }
  AdEvent& OnVideoAdLoaded() override { return videoLoaded; }
  AdEvent& OnVideoAdFailedToLoad() override { return failedToLoad; }
  bool EnableTestAds() const override { return testAds; }
  void SetEnableTestAds(bool value) override { testAds = value; }
  bool IsAdVideoLoaded() const override { return loaded; }
  void RequestRewardVideo() override { ++requests; }
  void ShowVideoAd() override { ++shows; }
  void ShowTestSuite() override { testAds = true; }
  void SetDeviceTestId(std::string_view) override {}
  void SetUserId(std::string_view id) override { RecordUserId(id); }

  AdEvent closed;
  AdEvent rewarded;
  AdEvent videoLoaded;
  AdEvent failedToLoad;
  std::atomic<bool> loaded{false};
  bool testAds = false;
  int requests = 0;
  int shows = 0;
};

}  // namespace test_support
