#pragma once

// The rewarded-video ads service: the signed-in account for the ads SDK, and the rewarded
// videos the screens offer (load, show, and the four events of a video). Implemented by the ads
// plugin; optional for the login code, required by the screens that offer a video.

#include <string_view>

#include "base/event_handlers.h"

namespace plugins {

class IAdsService {
 public:
  virtual ~IAdsService() = default;

  // Handed to the SDK on the main thread. Any thread.
  virtual void SetUserId(std::string_view id) = 0;

  // The videos. Main thread; the events are raised on the main thread.
  // A rewarded video is loaded and can be shown.
  virtual bool IsAdVideoLoaded() const = 0;
  // Loads a rewarded video; within 3 s of the previous request at most one deferred request is
  // kept, made when the 3 s have passed.
  virtual void RequestRewardVideo() = 0;
  // Shows the loaded video and clears the loaded flag; without one logs the error "Can't watch
  // Ad - RewardBasedVideo not loaded!" and shows nothing.
  virtual void ShowVideoAd() = 0;
  virtual base::MulticastEvent<>& OnVideoAdLoaded() = 0;        // the flag set
  virtual base::MulticastEvent<>& OnVideoAdFailedToLoad() = 0;  // the flag cleared
  virtual base::MulticastEvent<>& OnAdRewarded() = 0;           // the video's reward granted
  virtual base::MulticastEvent<>& OnAdClosed() = 0;             // the video closed
};

}  // namespace plugins
