#pragma once

// The use of an item as a preliminary action: validated and applied at once at the normalized
// model time (the item use's rules, Logic::ItemApplier), queued and sent with the next user
// request as the "x" part.

#include <cstdint>
#include <memory>

#include "game/models/commands/preliminary_action.h"
#include "game/models/gameplay/modules/inventory/logic/item_applier.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"

namespace game {

class PreliminaryActionApplyItem final : public PreliminaryAction {
 public:
  PreliminaryActionApplyItem(int32_t inventoryId, int32_t storageId, int32_t slotIndex,
                             int32_t count);

  // The player's place sent with the use; may stay null. Returns the action.
  PreliminaryActionApplyItem& SetPlayerPlace(std::shared_ptr<SceneObjectPlace> place);

  // Makes the use's applier and validates it at the action's time.
  void Validate(const IGameplayModelReadonly& model) const override;
  // Applies the applier the validation made.
  void Apply(IGameplayModel& model) override;
  PreliminaryActionDto ToDto() const override;

 private:
  int32_t _inventoryId;
  int32_t _storageId;
  int32_t _slotIndex;
  int32_t _count;
  std::shared_ptr<SceneObjectPlace> _playerPlace;
  // Made by Validate (a const step of the action's run), used by Apply.
  mutable std::unique_ptr<Logic::ItemApplier> _applier;
};

}  // namespace game
