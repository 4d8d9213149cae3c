#pragma once

// The window of a triggered blueprint offer "BlueprintOfferPopup": binds its view model and adds
// nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/bank/blueprint_trigger_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class BlueprintOfferPopup final : public core::Window<BlueprintTriggerViewModel> {
 public:
  ENGINE_COMPONENT(BlueprintOfferPopup, Component);
};

}  // namespace game
