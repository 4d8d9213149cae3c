#pragma once

// The window of the settings form: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/settings_form/settings_form_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class SettingsForm final : public core::Window<SettingsFormViewModel> {
 public:
  ENGINE_COMPONENT(SettingsForm, Component);
};

}  // namespace game
