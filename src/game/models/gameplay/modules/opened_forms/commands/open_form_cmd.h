/*
 * Carries one form kind, fixed at construction, to the action that the base class obtains through
 * CreateAction.
 */
#pragma once

// Opens a form on the server's side through a preliminary action (PreliminaryOpenFormAction).

#include <memory>

#include "game/models/commands/preliminary_wrapper_logic_cmd.h"
#include "game/models/gameplay/ids/opened_forms/opened_form_type_id.h"
#include "game/models/gameplay/modules/opened_forms/commands/preliminary_open_form_action.h"

namespace game {

class OpenFormCmd final : public PreliminaryWrapperLogicCmd<PreliminaryOpenFormAction> {
 public:
  explicit OpenFormCmd(OpenedFormTypeId typeId)
      : PreliminaryWrapperLogicCmd("OpenFormCmd"), _typeId(typeId) {}

 protected:
  // The stored kind is const and each call returns a separate object, so repeated calls give
  // independent actions for the same kind.
  std::shared_ptr<PreliminaryOpenFormAction> CreateAction() override {
    return std::make_shared<PreliminaryOpenFormAction>(_typeId);
  }

 private:
  const OpenedFormTypeId _typeId;
};

}  // namespace game
