#pragma once

// The window of the language popup: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/popups/language_popup_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class LanguagePopup final : public core::Window<LanguagePopupViewModel> {
 public:
  ENGINE_COMPONENT(LanguagePopup, Component);
};

}  // namespace game
