/*
 * Publishes whether the current device user holds global credentials and opens the sign-in popup
 * when not; a replaced cluster block is the event it subscribes to beyond those of its base.
 */
#include "game/view_models/modules/account_links/velmora_view_model.h"

#include <memory>

#include "game/models/login/auth_data.h"
#include "game/models/login/auth_wrapper_readonly.h"
#include "game/models/login/login_wrapper.h"
#include "game/view_models/modules/account_links/navigation/velmora_sign_in_popup_navigation.h"

namespace game {

void VelmoraViewModel::Connect() {
  if (Connected.Value()) return;
  std::make_shared<VelmoraSignInPopupNavigation>()->Open();
}

void VelmoraViewModel::Subscribe(
    core::RefreshableViewModelSubscriber<ILoginModelReadonly>& subscriber,
    core::GuardRef<ILoginModelReadonly> guard) {
  Base::Subscribe(subscriber, guard);
  subscriber.Enable(guard.Model()->Login().Auth().OnClusterBlockReplaced);
}

void VelmoraViewModel::Refresh(core::GuardRef<ILoginModelReadonly> guard) {
  const DeviceUser* user = guard.Model()->Login().Auth().GetCurrent();
  // No current device user reads as not connected, so Connect still opens the popup then.
  Connected.Set(user && user->GlobalCredentials.has_value());
}

}  // namespace game
