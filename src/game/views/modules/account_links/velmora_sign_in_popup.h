#pragma once

// The window of the maker's-account sign-in popup: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/account_links/velmora_popups_view_models.h"
#include "platform/engine/component_registry.h"

namespace game {

class VelmoraSignInPopup final : public core::Window<VelmoraSignInPopupViewModel> {
 public:
  ENGINE_COMPONENT(VelmoraSignInPopup, Component);
};

}  // namespace game
