#pragma once

// Moves items from a slot to a slot at once, ahead of the server: the check builds the item
// mover for the route, the count and the player's place and lets it validate; applying lets the
// same mover move the items. Every move rule is the mover's and its reactors'.

#include <cstdint>
#include <memory>
#include <optional>

#include "game/models/commands/preliminary_action.h"
#include "game/models/gameplay/modules/inventory/mover/item_mover.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"

namespace game {

class PreliminaryActionMoveItem final : public PreliminaryAction {
 public:
  PreliminaryActionMoveItem() = default;

  int32_t FromContainerId() const noexcept { return _fromContainerId; }
  int32_t FromStorageId() const noexcept { return _fromStorageId; }
  int32_t FromIndex() const noexcept { return _fromIndex; }
  int32_t ToContainerId() const noexcept { return _toContainerId; }
  int32_t ToStorageId() const noexcept { return _toStorageId; }
  int32_t ToIndex() const noexcept { return _toIndex; }
  // None moves the whole stack.
  std::optional<int32_t> Count() const noexcept { return _count; }
  const std::shared_ptr<SceneObjectPlace>& PlayerPlace() const noexcept { return _playerPlace; }

  PreliminaryActionMoveItem& From(int32_t container, int32_t storage, int32_t index);
  PreliminaryActionMoveItem& To(int32_t container, int32_t storage, int32_t index);
  PreliminaryActionMoveItem& WithCount(std::optional<int32_t> count);
  PreliminaryActionMoveItem& SetPlayerPlace(std::shared_ptr<SceneObjectPlace> place);

  // The mover's first broken rule, at the action's time.
  void Validate(const IGameplayModelReadonly& model) const override;
  // The mover made by the check (a new one when none was) moves the items.
  void Apply(IGameplayModel& model) override;
  // The "v" part with every field as it is.
  PreliminaryActionDto ToDto() const override;

 private:
  std::unique_ptr<ItemMover> NewMover() const;

  int32_t _fromContainerId = 0;
  int32_t _fromStorageId = 0;
  int32_t _fromIndex = 0;
  int32_t _toContainerId = 0;
  int32_t _toStorageId = 0;
  int32_t _toIndex = 0;
  std::optional<int32_t> _count;
  std::shared_ptr<SceneObjectPlace> _playerPlace;
  // Made by the check, which the queue runs on the same action just before Apply.
  mutable std::unique_ptr<ItemMover> _mover;
};

}  // namespace game
