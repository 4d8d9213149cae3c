#pragma once

// The rewarded-video ads service: whether a video is ready, a load request, the show, and the
// four events of a video's life. Implemented by game::AdsService; optional for its callers.
//
// Threads: the events are raised on the main thread; subscribing and unsubscribing are safe from
// any thread. RequestRewardVideo, ShowVideoAd and ShowTestSuite are for the main thread.

#include <string_view>

#include "base/event_handlers.h"

namespace plugins {

class IAdsService {
 public:
  using AdEvent = base::MulticastEvent<>;

  virtual ~IAdsService() = default;

  // A shown video was closed, watched or not.
  virtual AdEvent& OnAdClosed() = 0;
  // A shown video was watched to its reward.
  virtual AdEvent& OnAdRewarded() = 0;
  virtual AdEvent& OnVideoAdLoaded() = 0;
  // A load failed; the service does not retry by itself.
  virtual AdEvent& OnVideoAdFailedToLoad() = 0;

  virtual bool EnableTestAds() const = 0;
  virtual void SetEnableTestAds(bool value) = 0;
  // A video is ready to show. Any thread.
  virtual bool IsAdVideoLoaded() const = 0;
  // Starts a load, or defers it while the last one is recent.
  virtual void RequestRewardVideo() = 0;
  // Shows the loaded video; without one the request is logged and ignored.
  virtual void ShowVideoAd() = 0;
  // Opens the ad network's mediation test suite where the application includes it.
  virtual void ShowTestSuite() = 0;
  virtual void SetDeviceTestId(std::string_view id) = 0;
  // Handed to the SDK on the main thread. Any thread.
  virtual void SetUserId(std::string_view id) = 0;
};

}  // namespace plugins
