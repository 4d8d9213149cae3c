#pragma once

// The watch-video button of a screen that offers a rewarded video. Its owner sets a rewarded and
// a closed callback when it is enabled; the button drops both when it is disabled. A rewarded
// event runs the rewarded callback only for the watch this button's own OnWatchClick started, so
// a video watched for another placement claims nothing here.
//
// The ads service's video calls (loaded flag, request, show) are the overridable operations; the
// service's rewarded and closed events reach the button through OnVideoRewarded and
// OnVideoClosed. Threads: main thread only, as the ads service's events.

#include <functional>

#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"

namespace game {

class AdViewModel : public core::SimpleViewModel {
 public:
  using Callback = std::function<void()>;

  core::BoolProperty IsAdButtonActive;

  VIEW_MODEL(AdViewModel, core::SimpleViewModel, VM_FIELD(IsAdButtonActive),
             VM_COMMAND(OnWatchClick))

  // The ads service's loaded flag; false without a video service.
  virtual bool IsAdVideoLoaded() const { return false; }
  // Asks the ads service for a video when none is loaded.
  virtual void TryRequestRewardVideo() {}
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
  virtual void ShowVideoAd() {}
  void OnDisabled() override;

 private:
  Callback _onRewarded;
  Callback _onClose;
  bool _isWatching = false;
};

}  // namespace game
