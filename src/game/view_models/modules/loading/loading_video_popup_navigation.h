#pragma once

// The introductory video of a new player: the popup "VideoPopup" on the BlockUI layer, shown
// while the required bundles download. Its one handler learns that the video has finished.

#include <functional>
#include <utility>

#include "base/exceptions.h"
#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/popup_navigation.h"

namespace game {

class LoadingVideoPopupNavigation final
    : public core::PopupNavigation<LoadingVideoPopupNavigation> {
 public:
  LoadingVideoPopupNavigation() : PopupNavigation("VideoPopup", core::LayerId::BlockUI) {}

  // Set once: an empty action is ArgumentNullException "handler", a second one
  // InvalidOperationException "Handler for open already set.".
  LoadingVideoPopupNavigation& IfPlayFinished(std::function<void()> action) {
    if (!action) throw base::ArgumentNullException("handler");
    if (_onVideoPlayFinished)
      throw base::InvalidOperationException("Handler for open already set.");
    _onVideoPlayFinished = std::move(action);
    return *this;
  }

  // Runs the finished action, if any. Main thread.
  void RaiseFinished() {
    auto onVideoPlayFinished = _onVideoPlayFinished;  // the action may drop this navigation
    if (onVideoPlayFinished) onVideoPlayFinished();
  }

 private:
  std::function<void()> _onVideoPlayFinished;
};

}  // namespace game
