#pragma once

// The window of the alliance form: binds its view model and adds nothing to it. Its template holds
// the list, members and missions tabs' views, each shown while the form's TabIndex names its tab.

#include "core/views/window.h"
#include "game/view_models/modules/alliances/form/alliance_form_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class AllianceForm final : public core::Window<AllianceFormViewModel> {
 public:
  ENGINE_COMPONENT(AllianceForm, Component);
};

}  // namespace game
