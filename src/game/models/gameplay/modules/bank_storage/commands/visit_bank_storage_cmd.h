#pragma once

// Marks the bank storage's tab visited through a preliminary action
// (PreliminaryVisitBankStorageAction), sent with the next user request.

#include <memory>

#include "game/models/commands/preliminary_wrapper_logic_cmd.h"
#include "game/models/gameplay/modules/bank_storage/commands/preliminary_visit_bank_storage_action.h"

namespace game {

class VisitBankStorageCmd final
    : public PreliminaryWrapperLogicCmd<PreliminaryVisitBankStorageAction> {
 public:
  VisitBankStorageCmd() : PreliminaryWrapperLogicCmd("VisitBankStorage") {}

 protected:
  std::shared_ptr<PreliminaryVisitBankStorageAction> CreateAction() override {
    return std::make_shared<PreliminaryVisitBankStorageAction>();
  }
};

}  // namespace game
