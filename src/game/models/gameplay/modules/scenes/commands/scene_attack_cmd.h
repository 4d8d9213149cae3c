#pragma once

// One attack of an object on another, through a preliminary action (PreliminaryActionAttack).
// The attacker and the target are set with their places before the command runs.

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/commands/preliminary_wrapper_logic_cmd.h"
#include "game/models/gameplay/modules/scenes/actions/preliminary_action_attack.h"

namespace game {

class SceneAttackCmd final : public PreliminaryWrapperLogicCmd<PreliminaryActionAttack> {
 public:
  SceneAttackCmd() : PreliminaryWrapperLogicCmd("SceneAttackCmd") {}

  SceneAttackCmd& SetOwner(int32_t id, std::shared_ptr<SceneObjectPlace> place) {
    _ownerId = id;
    _ownerPlace = std::move(place);
    return *this;
  }
  SceneAttackCmd& SetTarget(int32_t id, std::shared_ptr<SceneObjectPlace> place) {
    _targetId = id;
    _targetPlace = std::move(place);
    return *this;
  }

 protected:
  // ArgumentNullException when a place was not set.
  std::shared_ptr<PreliminaryActionAttack> CreateAction() override {
    return std::make_shared<PreliminaryActionAttack>(_ownerId, _ownerPlace, _targetId,
                                                     _targetPlace);
  }

 private:
  int32_t _ownerId = 0;
  std::shared_ptr<SceneObjectPlace> _ownerPlace;
  int32_t _targetId = 0;
  std::shared_ptr<SceneObjectPlace> _targetPlace;
};

}  // namespace game
