#pragma once

// The window of the relogin popup: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/account_links/relogin_popup_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class ReloginPopup final : public core::Window<ReloginPopupViewModel> {
 public:
  ENGINE_COMPONENT(ReloginPopup, Component);
};

}  // namespace game
