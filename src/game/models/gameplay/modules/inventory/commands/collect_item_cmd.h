/*
 * Keeps a scene object's id and the player's place, and builds a PreliminaryActionCollect from
 * them in CreateAction. Both fields are const, so repeated calls start from the same values.
 */
#pragma once

// Starts collecting a scene object through a preliminary action (PreliminaryActionCollect).

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/commands/preliminary_wrapper_logic_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/preliminary_action_collect.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"

namespace game {

class CollectItemCmd final : public PreliminaryWrapperLogicCmd<PreliminaryActionCollect> {
 public:
  CollectItemCmd(int32_t sceneObjectId, std::shared_ptr<SceneObjectPlace> playerPlace)
      : PreliminaryWrapperLogicCmd("CollectItemCmd"),
        _sceneObjectId(sceneObjectId),
        _playerPlace(std::move(playerPlace)) {}

 protected:
  std::shared_ptr<PreliminaryActionCollect> CreateAction() override {
    // Each call makes a new action. The place pointer goes on as it was given, with no clone made
    // here.
    return std::make_shared<PreliminaryActionCollect>(_sceneObjectId, _playerPlace);
  }

 private:
  const int32_t _sceneObjectId;
  const std::shared_ptr<SceneObjectPlace> _playerPlace;
};

}  // namespace game
