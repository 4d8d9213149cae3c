/*
 * Keeps the resource's id and the player's place until the base class asks for the action, then
 * builds the action from them.
 */
#pragma once

// The player mines a resource from where it stands, through a preliminary action
// (PreliminaryActionMineResource).

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/commands/preliminary_wrapper_logic_cmd.h"
#include "game/models/gameplay/modules/scenes/actions/preliminary_action_mine_resource.h"

namespace game {

class MineResourceCmd final : public PreliminaryWrapperLogicCmd<PreliminaryActionMineResource> {
 public:
  MineResourceCmd(int32_t sceneObjectId, std::shared_ptr<SceneObjectPlace> playerPlace)
      : PreliminaryWrapperLogicCmd("MineResourceCmd"),
        _sceneObjectId(sceneObjectId),
        _playerPlace(std::move(playerPlace)) {}

 protected:
  std::shared_ptr<PreliminaryActionMineResource> CreateAction() override {
    // The place is passed on, not moved out, so the command keeps its own pointer and a further
    // call would build an equal action.
    return std::make_shared<PreliminaryActionMineResource>(_sceneObjectId, _playerPlace);
  }

 private:
  const int32_t _sceneObjectId;
  const std::shared_ptr<SceneObjectPlace> _playerPlace;
};

}  // namespace game
