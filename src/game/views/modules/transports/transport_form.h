#pragma once

// The window of the transport form: binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/transports/transport_form_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class TransportForm final : public core::Window<TransportFormViewModel> {
 public:
  ENGINE_COMPONENT(TransportForm, Component);
};

}  // namespace game
