/*
 * Wraps one use of an item as a preliminary action around Logic::ItemApplier. Validate builds the
 * applier from the stored fields, Apply runs that same applier, and ToDto describes the use for
 * sending from the fields alone.
 */
#include "game/models/gameplay/modules/inventory/commands/preliminary_action_apply_item.h"

#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/inventory/preliminary_apply_item_action_dto.h"
#include "game/models/gameplay/preliminary/preliminary_action_dto.h"

namespace game {

PreliminaryActionApplyItem::PreliminaryActionApplyItem(int32_t inventoryId, int32_t storageId,
                                                       int32_t slotIndex, int32_t count)
    : _inventoryId(inventoryId), _storageId(storageId), _slotIndex(slotIndex), _count(count) {}

PreliminaryActionApplyItem& PreliminaryActionApplyItem::SetPlayerPlace(
    std::shared_ptr<SceneObjectPlace> place) {
  _playerPlace = std::move(place);
  return *this;
}

void PreliminaryActionApplyItem::Validate(const IGameplayModelReadonly& model) const {
  // Built anew on each validation, so it takes the player's place set by then; a place set
  // afterwards reaches ToDto but not this applier.
  _applier = std::make_unique<Logic::ItemApplier>(_inventoryId, _storageId, _slotIndex, _count,
                                                  _playerPlace);
  _applier->Validate(model, Time());
}

void PreliminaryActionApplyItem::Apply(IGameplayModel& model) {
  // There is no fallback here, unlike in PreliminaryActionMoveItem: an apply without an earlier
  // Validate is a programming error.
  if (!_applier) throw base::InvalidOperationException("The item use was not validated.");
  _applier->Apply(model, Time());
}

PreliminaryActionDto PreliminaryActionApplyItem::ToDto() const {
  PreliminaryActionDto dto;
  dto.Id = Id();
  dto.Time = Time();
  PreliminaryApplyItemActionDto part;
  part.ContainerId = _inventoryId;
  part.StorageId = _storageId;
  part.SlotIndex = _slotIndex;
  part.Count = _count;
  part.PlayerPlace = _playerPlace;
  dto.ApplyItem = std::move(part);
  return dto;
}

}  // namespace game
