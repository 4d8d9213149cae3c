#include "game/view_models/modules/loading/loading_video_popup_view_model.h"

#include <memory>

namespace game {

void LoadingVideoPopupViewModel::OnEnabled() {
  _finished = false;
  if (auto analytics = _analytics.Get()) analytics->LogEvent("VideoPopupStarted", {});
}

void LoadingVideoPopupViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> /*guard*/) {
  PlayTrigger.Set(true);
}

void LoadingVideoPopupViewModel::OnVideoFinished() {
  if (_finished) return;
  _finished = true;
  if (auto analytics = _analytics.Get()) analytics->LogEvent("VideoPopupCompleted", {});
  // Held for the call: the finished action may open the scene and drop the loading screen.
  std::shared_ptr<LoadingVideoPopupNavigation> navigation = Navigation();
  if (navigation) navigation->RaiseFinished();
  Close();
}

}  // namespace game
