#pragma once

// An object of the current scene moves to a new place, through a preliminary action
// (PreliminaryActionPosition).

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/commands/preliminary_wrapper_logic_cmd.h"
#include "game/models/gameplay/modules/scenes/actions/preliminary_action_position.h"

namespace game {

class SetSceneObjectPlaceCmd final : public PreliminaryWrapperLogicCmd<PreliminaryActionPosition> {
 public:
  SetSceneObjectPlaceCmd(int32_t objectId, std::shared_ptr<SceneObjectPlace> place)
      : PreliminaryWrapperLogicCmd("SetSceneObjectPlaceCmd"),
        _objectId(objectId),
        _place(std::move(place)) {}

 protected:
  std::shared_ptr<PreliminaryActionPosition> CreateAction() override {
    return std::make_shared<PreliminaryActionPosition>(_objectId, _place);
  }

 private:
  const int32_t _objectId;
  const std::shared_ptr<SceneObjectPlace> _place;
};

}  // namespace game
