#pragma once

// Recording stand-ins for the services the authentication hands the account to: the
// advertisement manager (also its sign-in events, in order) and the ads service. Any thread,
// except the ads service's videos (main thread).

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
  void TryTrackIngameTime() override { Record("TryTrackIngameTime()"); }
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

// Also the rewarded videos, scripted by the test: a request counts and, by `onRequest`, loads a
// video (the loaded event raised inside the call), fails inside the call, as a service that
// reports synchronously would, or waits; a show counts and clears the flag. The test raises the
// other events with Loaded(), FailedToLoad(), Rewarded() and Closed(). Main thread.
class RecordingAdsService final : public plugins::IAdsService, public RecordingUserIds {
 public:
  enum class OnRequest { Wait, Load, Fail };

  void SetUserId(std::string_view id) override { RecordUserId(id); }
  bool EnableTestAds() const override { return testAds; }
  void SetEnableTestAds(bool value) override { testAds = value; }
  void ShowTestSuite() override { testAds = true; }
  void SetDeviceTestId(std::string_view) override {}

  bool IsAdVideoLoaded() const override { return loaded; }
  void RequestRewardVideo() override {
    ++requests;
    if (onRequest == OnRequest::Load) Loaded();
    if (onRequest == OnRequest::Fail) FailedToLoad();
  }
  void ShowVideoAd() override {
    ++shows;
    loaded = false;
  }
  base::MulticastEvent<>& OnVideoAdLoaded() override { return _loaded; }
  base::MulticastEvent<>& OnVideoAdFailedToLoad() override { return _failed; }
  base::MulticastEvent<>& OnAdRewarded() override { return _rewarded; }
  base::MulticastEvent<>& OnAdClosed() override { return _closed; }

  void Loaded() {
    loaded = true;
    _loaded.Raise();
  }
  void FailedToLoad() {
    loaded = false;
    _failed.Raise();
  }
  void Rewarded() { _rewarded.Raise(); }
  void Closed() { _closed.Raise(); }
  // Handlers still subscribed to the four events.
  bool HasSubscribers() const {
    return !_loaded.IsEmpty() || !_failed.IsEmpty() || !_rewarded.IsEmpty() || !_closed.IsEmpty();
  }

  bool loaded = false;
  bool testAds = false;
  OnRequest onRequest = OnRequest::Wait;
  int requests = 0;
  int shows = 0;

 private:
  base::MulticastEvent<> _loaded;
  base::MulticastEvent<> _failed;
  base::MulticastEvent<> _rewarded;
  base::MulticastEvent<> _closed;
};

}  // namespace test_support
