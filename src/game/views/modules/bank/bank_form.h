#pragma once

// The window of the bank form "BankForm": binds its view model and adds nothing to it.

#include "core/views/window.h"
#include "game/view_models/modules/bank/bank_form_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

class BankForm final : public core::Window<BankFormViewModel> {
 public:
  ENGINE_COMPONENT(BankForm, Component);
};

}  // namespace game
