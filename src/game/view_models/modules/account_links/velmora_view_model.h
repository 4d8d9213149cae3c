#pragma once

// The maker's-account row of the game settings tab: whether the current device user has
// maker's-account credentials, and the link button, which opens the sign-in popup while it has
// none. Follows the auth state's cluster blocks. Main thread.

#include "core/models/guards/guard.h"
#include "core/view_models/refreshable_view_model.h"
#include "core/view_models/typed_properties.h"
#include "game/models/login/login_model.h"

namespace game {

class VelmoraViewModel final : public core::RefreshableViewModel<ILoginModelReadonly> {
  using Base = core::RefreshableViewModel<ILoginModelReadonly>;

 public:
  core::BoolProperty Connected;

  VIEW_MODEL(VelmoraViewModel, Base, VM_FIELD(Connected), VM_COMMAND(Connect))

  // Nothing while Connected; otherwise opens the sign-in popup.
  void Connect();

 protected:
  void Subscribe(core::RefreshableViewModelSubscriber<ILoginModelReadonly>& subscriber,
                 core::GuardRef<ILoginModelReadonly> guard) override;
  void Refresh(core::GuardRef<ILoginModelReadonly> guard) override;
};

}  // namespace game
