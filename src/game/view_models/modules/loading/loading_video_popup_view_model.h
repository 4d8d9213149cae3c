#pragma once

// The video popup's view model: the view plays the video once PlayTrigger is true and pushes
// OnVideoFinished when playback stops or the player skips. The first finish of an opening tells
// the navigation and closes the popup; a second one (a stop after a skip) is ignored. Analytics
// ("VideoPopupStarted", "VideoPopupCompleted") when a service is registered. Main thread.

#include "core/app/services.h"
#include "core/models/analytics/firebase_service.h"
#include "core/view_models/typed_properties.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/loading/loading_video_popup_navigation.h"

namespace game {

class LoadingVideoPopupViewModel final
    : public WindowGameplayRefreshableViewModel<LoadingVideoPopupNavigation> {
 public:
  core::BoolProperty PlayTrigger;

  VIEW_MODEL(LoadingVideoPopupViewModel,
             WindowGameplayRefreshableViewModel<LoadingVideoPopupNavigation>, VM_FIELD(PlayTrigger),
             VM_COMMAND(OnVideoFinished))

  void OnVideoFinished();

 protected:
  void OnEnabled() override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  core::Dep<core::IFirebaseService> _analytics = core::Pull<core::IFirebaseService>();
  bool _finished = false;  // of the current opening
};

}  // namespace game
