#pragma once

// The player's state back to idle with nothing scheduled, through a preliminary action
// (PreliminaryActionResetState).

#include <memory>

#include "game/models/commands/preliminary_wrapper_logic_cmd.h"
#include "game/models/gameplay/modules/scenes/actions/preliminary_action_reset_state.h"

namespace game {

class ResetStateCmd final : public PreliminaryWrapperLogicCmd<PreliminaryActionResetState> {
 public:
  ResetStateCmd() : PreliminaryWrapperLogicCmd("ResetStateCmd") {}

 protected:
  std::shared_ptr<PreliminaryActionResetState> CreateAction() override {
    return std::make_shared<PreliminaryActionResetState>();
  }
};

}  // namespace game
