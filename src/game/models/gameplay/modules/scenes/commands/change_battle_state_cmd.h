#pragma once

// A mob starts or stops watching the hero, through a preliminary action
// (PreliminaryActionBattleState).

#include <cstdint>
#include <memory>

#include "game/models/commands/preliminary_wrapper_logic_cmd.h"
#include "game/models/gameplay/modules/scenes/actions/preliminary_action_battle_state.h"

namespace game {

class ChangeBattleStateCmd final : public PreliminaryWrapperLogicCmd<PreliminaryActionBattleState> {
 public:
  ChangeBattleStateCmd(int32_t mobId, bool isEnter)
      : PreliminaryWrapperLogicCmd("ChangeBattleState"), _mobId(mobId), _isEnter(isEnter) {}

 protected:
  std::shared_ptr<PreliminaryActionBattleState> CreateAction() override {
    return std::make_shared<PreliminaryActionBattleState>(_mobId, _isEnter);
  }

 private:
  const int32_t _mobId;
  const bool _isEnter;
};

}  // namespace game
