/*
 * Holds a slot's address, a count and an optional player's place, and turns them into a
 * PreliminaryActionApplyItem in CreateAction. SetPlayerPlace has to come before that call, because
 * the place is handed on only there.
 */
#pragma once

// Uses an item of a slot ("ApplyItemCmd") through a preliminary action
// (PreliminaryActionApplyItem).

#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/commands/preliminary_wrapper_logic_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/preliminary_action_apply_item.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"

namespace game {

class ApplyItemCmd final : public PreliminaryWrapperLogicCmd<PreliminaryActionApplyItem> {
 public:
  ApplyItemCmd(int32_t inventoryId, int32_t storageId, int32_t slotIndex, int32_t count)
      : PreliminaryWrapperLogicCmd("ApplyItemCmd"),
        _inventoryId(inventoryId),
        _storageId(storageId),
        _slotIndex(slotIndex),
        _count(count) {}

  // The player's place sent with the use. Returns the command.
  ApplyItemCmd& SetPlayerPlace(std::shared_ptr<SceneObjectPlace> place) {
    _playerPlace = std::move(place);
    // Returning the command lets the place be set in the same expression that goes on using it.
    return *this;
  }

 protected:
  std::shared_ptr<PreliminaryActionApplyItem> CreateAction() override {
    auto action =
        std::make_shared<PreliminaryActionApplyItem>(_inventoryId, _storageId, _slotIndex, _count);
    // The place stays null when SetPlayerPlace was not called. The pointer is passed on without
    // cloning the place here.
    action->SetPlayerPlace(_playerPlace);
    return action;
  }

 private:
  const int32_t _inventoryId;
  const int32_t _storageId;
  const int32_t _slotIndex;
  const int32_t _count;
  std::shared_ptr<SceneObjectPlace> _playerPlace;
};

}  // namespace game
