#pragma once

// Switches the hero's automatic battle on or off, through a preliminary action
// (PreliminaryActionAutoBattleState).

#include <memory>

#include "game/models/commands/preliminary_wrapper_logic_cmd.h"
#include "game/models/gameplay/modules/scenes/actions/preliminary_action_auto_battle_state.h"

namespace game {

class ChangeAutoBattleStateCmd final
    : public PreliminaryWrapperLogicCmd<PreliminaryActionAutoBattleState> {
 public:
  explicit ChangeAutoBattleStateCmd(bool enabled)
      : PreliminaryWrapperLogicCmd("ChangeAutoBattleStateCmd"), _enabled(enabled) {}

 protected:
  std::shared_ptr<PreliminaryActionAutoBattleState> CreateAction() override {
    return std::make_shared<PreliminaryActionAutoBattleState>(_enabled);
  }

 private:
  const bool _enabled;
};

}  // namespace game
