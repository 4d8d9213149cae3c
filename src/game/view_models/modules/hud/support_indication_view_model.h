#pragma once

// The badge of unread support replies: the root view model of the support indication view,
// made by that view and enabled and disabled with it. It reads the login model, so it shows in
// any state of the game. Main thread.

#include "core/view_models/refreshable_view_model.h"
#include "core/view_models/typed_properties.h"
#include "game/models/login/login_model.h"

namespace game {

class SupportIndicationViewModel final
    : public core::RootRefreshableViewModel<ILoginModelReadonly> {
 public:
  core::IntProperty UnreadSupportMessagesCount;
  core::BoolProperty NeedToShow;

  VIEW_MODEL(SupportIndicationViewModel, core::RootRefreshableViewModel<ILoginModelReadonly>,
             VM_FIELD(UnreadSupportMessagesCount), VM_FIELD(NeedToShow))

  SupportIndicationViewModel() = default;

 protected:
  void Subscribe(core::RefreshableViewModelSubscriber<ILoginModelReadonly>& subscriber,
                 core::GuardRef<ILoginModelReadonly> guard) override;
  void Refresh(core::GuardRef<ILoginModelReadonly> guard) override;
};

}  // namespace game
