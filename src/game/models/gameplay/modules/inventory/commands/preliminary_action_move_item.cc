/*
 * Carries one slot-to-slot move as a preliminary action and leaves the rules to ItemMover. The
 * chained setters fill the route, count and place, NewMover packs them into a mover, and Validate
 * and Apply run it at the action's time. ToDto reads the fields, not the mover, so it sends the
 * move as it was requested.
 */
#include "game/models/gameplay/modules/inventory/commands/preliminary_action_move_item.h"

#include <utility>

#include "game/models/gameplay/gameplay_model.h"

namespace game {

PreliminaryActionMoveItem& PreliminaryActionMoveItem::From(int32_t container, int32_t storage,
                                                           int32_t index) {
  _fromContainerId = container;
  _fromStorageId = storage;
  _fromIndex = index;
  return *this;
}

PreliminaryActionMoveItem& PreliminaryActionMoveItem::To(int32_t container, int32_t storage,
                                                         int32_t index) {
  _toContainerId = container;
  _toStorageId = storage;
  _toIndex = index;
  return *this;
}

PreliminaryActionMoveItem& PreliminaryActionMoveItem::WithCount(std::optional<int32_t> count) {
  _count = count;
  return *this;
}

PreliminaryActionMoveItem& PreliminaryActionMoveItem::SetPlayerPlace(
    std::shared_ptr<SceneObjectPlace> place) {
  _playerPlace = std::move(place);
  return *this;
}

std::unique_ptr<ItemMover> PreliminaryActionMoveItem::NewMover() const {
  return std::make_unique<ItemMover>(MoveRoute(_fromContainerId, _fromStorageId, _fromIndex,
                                               _toContainerId, _toStorageId, _toIndex),
                                     _count, _playerPlace);
}

void PreliminaryActionMoveItem::Validate(const IGameplayModelReadonly& model) const {
  // Replaces any earlier mover, so repeated checks start from the current fields. Setters belong
  // before this call, because Apply keeps this mover and does not read the fields again.
  _mover = NewMover();
  _mover->Validate(model, Time());
}

void PreliminaryActionMoveItem::Apply(IGameplayModel& model) {
  // The mover made here has not run its Validate; this path goes straight to Apply.
  if (!_mover) _mover = NewMover();
  _mover->Apply(model, Time());
}

PreliminaryActionDto PreliminaryActionMoveItem::ToDto() const {
  PreliminaryActionDto dto;
  dto.Id = Id();
  dto.Time = Time();
  // Filled by position: the six ids and indexes share one type, so a swapped pair would still
  // compile and send a wrong route.
  dto.MoveItem =
      PreliminaryMoveItemActionDto{_fromContainerId, _fromStorageId, _fromIndex, _toContainerId,
                                   _toStorageId,     _toIndex,       _count,     _playerPlace};
  return dto;
}

}  // namespace game
