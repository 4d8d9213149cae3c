#pragma once

// The window of the account-choice popup: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/account_links/facebook_login_popup_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class FacebookLoginPopup final : public core::Window<FacebookLoginPopupViewModel> {
 public:
  ENGINE_COMPONENT(FacebookLoginPopup, Component);
};

}  // namespace game
