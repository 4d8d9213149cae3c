#pragma once

// The watch-video button of a screen that offers a rewarded video (a bench's crafting boost, the
// session chest, the free premium effects). Its active flag follows the ads service's loaded
// flag; the service's rewarded and closed events go to the two callbacks its owner sets while it
// is enabled. The owner's rewarded callback claims the video's reward, so it runs only on the
// button whose OnWatchClick showed the video (one claim per watched video); every enabled button
// still follows the flag and runs its close callback. A video that failed to load is asked for
// again at the next frame, never inside the service's own event. Main thread.

#include <cstdint>
#include <functional>
#include <memory>

#include "base/event_handlers.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "plugins/ads/ads_service.h"

namespace game {

class AdViewModel final : public core::SimpleViewModel {
 public:
  // A video is loaded and can be shown.
  core::BoolProperty IsAdButtonActive;

  VIEW_MODEL(AdViewModel, core::SimpleViewModel, VM_FIELD(IsAdButtonActive),
             VM_COMMAND(OnWatchClick))

  AdViewModel();
  ~AdViewModel() override;

  // The ads service's own loaded flag.
  bool IsAdVideoLoaded() const;
  // Asks the service for a video when none is loaded.
  void TryRequestRewardVideo();
  // The owner's callbacks; a later one replaces the earlier, and disabling drops both.
  void OnRewarded(std::function<void()> callback);
  void OnClose(std::function<void()> callback);
  // Shows the loaded video.
  void OnWatchClick();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void VideoLoaded();
  void VideoFailedToLoad();
  void Rewarded();
  void Closed();

  std::shared_ptr<plugins::IAdsService> _ads;
  std::shared_ptr<core::IMainThreadEvents> _mainThread;
  const uint64_t _watchId;
  std::function<void()> _onRewarded;
  std::function<void()> _onClose;
  // After the service they are subscribed to, so they end first.
  base::EventSubscription<> _loaded;
  base::EventSubscription<> _failed;
  base::EventSubscription<> _rewarded;
  base::EventSubscription<> _closed;
};

}  // namespace game
