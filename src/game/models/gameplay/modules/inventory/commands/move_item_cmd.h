/*
 * Gathers a route, a count and a player's place through chained setters and turns them into one
 * action when the base class asks for it. CreateAction copies the fields into a new
 * PreliminaryActionMoveItem, which does the checking and the moving; the values are not checked
 * here. StartPlannedMoves sets the place through the same setters just before it executes each
 * command.
 */
#pragma once

// Moves items from a slot to a slot through a preliminary action (PreliminaryActionMoveItem).
// Without a count the whole stack moves.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "game/models/commands/preliminary_wrapper_logic_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/preliminary_action_move_item.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"

namespace game {

class MoveItemCmd final : public PreliminaryWrapperLogicCmd<PreliminaryActionMoveItem> {
 public:
  MoveItemCmd() : PreliminaryWrapperLogicCmd("MoveItemCmd") {}

  MoveItemCmd& From(int32_t containerId, int32_t storageId, int32_t index) {
    _fromContainerId = containerId;
    _fromStorageId = storageId;
    _fromIndex = index;
    return *this;
  }
  MoveItemCmd& To(int32_t containerId, int32_t storageId, int32_t index) {
    _toContainerId = containerId;
    _toStorageId = storageId;
    _toIndex = index;
    return *this;
  }
  // Takes a plain number, so a count once set can be replaced but not cleared back to the whole
  // stack. Zero and negative values are passed on as given.
  MoveItemCmd& Count(int32_t value) {
    _count = value;
    return *this;
  }
  MoveItemCmd& SetPlayerPlace(std::shared_ptr<SceneObjectPlace> place) {
    _playerPlace = std::move(place);
    return *this;
  }

  int32_t FromContainerId() const noexcept { return _fromContainerId; }
  int32_t FromStorageId() const noexcept { return _fromStorageId; }
  int32_t FromIndex() const noexcept { return _fromIndex; }
  int32_t ToContainerId() const noexcept { return _toContainerId; }
  int32_t ToStorageId() const noexcept { return _toStorageId; }
  int32_t ToIndex() const noexcept { return _toIndex; }
  std::optional<int32_t> CountToMove() const noexcept { return _count; }

 protected:
  // Each call builds a new action from the fields as they stand, so a setter called later does not
  // reach an action already made. The place goes along as a shared pointer: command and action
  // refer to one SceneObjectPlace.
  std::shared_ptr<PreliminaryActionMoveItem> CreateAction() override {
    auto action = std::make_shared<PreliminaryActionMoveItem>();
    action->From(_fromContainerId, _fromStorageId, _fromIndex)
        .To(_toContainerId, _toStorageId, _toIndex)
        .WithCount(_count)
        .SetPlayerPlace(_playerPlace);
    return action;
  }

 private:
  int32_t _fromContainerId = 0;
  int32_t _fromStorageId = 0;
  int32_t _fromIndex = 0;
  int32_t _toContainerId = 0;
  int32_t _toStorageId = 0;
  int32_t _toIndex = 0;
  std::optional<int32_t> _count;
  std::shared_ptr<SceneObjectPlace> _playerPlace;
};

}  // namespace game
