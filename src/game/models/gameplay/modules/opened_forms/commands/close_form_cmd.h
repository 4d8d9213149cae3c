/*
 * Carries one form kind, fixed at construction, to the action that the base class obtains through
 * CreateAction.
 */
#pragma once

// Closes a form on the server's side through a preliminary action (PreliminaryCloseFormAction).

#include <memory>

#include "game/models/commands/preliminary_wrapper_logic_cmd.h"
#include "game/models/gameplay/ids/opened_forms/opened_form_type_id.h"
#include "game/models/gameplay/modules/opened_forms/commands/preliminary_close_form_action.h"

namespace game {

class CloseFormCmd final : public PreliminaryWrapperLogicCmd<PreliminaryCloseFormAction> {
 public:
  explicit CloseFormCmd(OpenedFormTypeId typeId)
      : PreliminaryWrapperLogicCmd("CloseFormCmd"), _typeId(typeId) {}

 protected:
  std::shared_ptr<PreliminaryCloseFormAction> CreateAction() override {
    // Each call builds a new action, because the action caches the position it finds and that must
    // not carry over to another run.
    return std::make_shared<PreliminaryCloseFormAction>(_typeId);
  }

 private:
  const OpenedFormTypeId _typeId;
};

}  // namespace game
