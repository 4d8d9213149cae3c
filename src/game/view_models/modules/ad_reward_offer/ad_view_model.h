#pragma once

// The watch-video button of a screen that offers a rewarded video. Its owner sets a rewarded and
// a closed callback when it is enabled; the button drops both when it is disabled. A rewarded
// event runs the rewarded callback only for the watch this button's own OnWatchClick started, so
// a video watched for another placement claims nothing here.
//
// While enabled the button follows the ads service's four events: a loaded video activates it, a
// failed load asks for a new video at once (the service spaces its loads), and the rewarded and
// closed events reach OnVideoRewarded and OnVideoClosed. Without an ads service the button stays
// inactive and asks for nothing. Threads: main thread only, as the ads service's events.

#include <functional>

#include "core/app/services.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "plugins/ads/ads_service.h"

namespace game {

class AdViewModel : public core::SimpleViewModel {
 public:
  using Callback = std::function<void()>;

  core::BoolProperty IsAdButtonActive;

  VIEW_MODEL(AdViewModel, core::SimpleViewModel, VM_FIELD(IsAdButtonActive),
             VM_COMMAND(OnWatchClick))

  // The ads service's loaded flag; false without an ads service.
  virtual bool IsAdVideoLoaded() const;
  // Asks the ads service for a video when none is loaded.
  virtual void TryRequestRewardVideo();
  // One of each is held; a later call replaces the earlier callback.
  void OnRewarded(Callback callback) { _onRewarded = std::move(callback); }
  void OnClose(Callback callback) { _onClose = std::move(callback); }

  // The button: notes the watch, then shows the video.
  void OnWatchClick();

  // The ads service's events. Rewarded runs the rewarded callback when this button's watch is
  // under way; closed ends the watch and runs the closed callback.
  void OnVideoRewarded();
  void OnVideoClosed();

 protected:
  // Shows the loaded video through the ads service.
  virtual void ShowVideoAd();
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnVideoLoaded();
  void OnVideoFailedToLoad();

  core::Dep<plugins::IAdsService> _ads = core::Pull<plugins::IAdsService>();
  // While enabled; after _ads, which keeps the events alive.
  plugins::IAdsService::AdEvent::Subscription _loadedSubscription;
  plugins::IAdsService::AdEvent::Subscription _rewardedSubscription;
  plugins::IAdsService::AdEvent::Subscription _failedSubscription;
  plugins::IAdsService::AdEvent::Subscription _closedSubscription;
  Callback _onRewarded;
  Callback _onClose;
  bool _isWatching = false;
};

}  // namespace game
