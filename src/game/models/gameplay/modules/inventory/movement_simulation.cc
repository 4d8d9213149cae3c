#include "game/models/gameplay/modules/inventory/movement_simulation.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"

namespace game {

UndoStatePtr<ISharedModel> AddMovementAction::Apply(InventoryStorageWrapper& storage,
                                                    int32_t index) const {
  if (const auto slot = storage.Slots().One(index)) {
    const std::shared_ptr<InventoryItem> item = storage.Items().Required(slot->ItemId);
    if (!item->StorableInfo) {
      throw core::LogicException("Item type '{0}' is not storable.", item->TypeId);
    }
    const std::shared_ptr<StorableObjectInfo> stack = item->StorableInfo;
    const auto grow = static_cast<uint32_t>(_count);
    stack->Count = static_cast<int32_t>(static_cast<uint32_t>(stack->Count) + grow);
    return UndoState::Shared([stack, grow](ISharedModel&) {
      stack->Count = static_cast<int32_t>(static_cast<uint32_t>(stack->Count) - grow);
    });
  }
  return storage.Add(RequiredType(_typeId, _static)->New(_count), index);
}

UndoStatePtr<ISharedModel> SubtractMovementAction::Apply(InventoryStorageWrapper& storage,
                                                         int32_t index) const {
  const auto slot = storage.Slots().Required(index);
  return storage.Subtract(slot->ItemId, _count);
}

MovementSimulationReadonly::MovementSimulationReadonly(
    std::shared_ptr<const InventoryStorageWrapperReadonly> storage)
    : _storage(std::move(storage)) {
  const auto& slots = _storage->Storage()->Slots;
  _slots.reserve(slots.size());
  for (const auto& slot : slots) {
    if (slot) _slots.emplace_back(slot->Index, slot.get());
  }
  // Stable, so that of two slots with one index the first in the list is kept.
  const auto byIndex = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (!std::is_sorted(_slots.begin(), _slots.end(), byIndex)) {
    std::stable_sort(_slots.begin(), _slots.end(), byIndex);
  }
  const auto sameIndex = [](const auto& a, const auto& b) { return a.first == b.first; };
  _slots.erase(std::unique(_slots.begin(), _slots.end(), sameIndex), _slots.end());
}

void MovementSimulationReadonly::Movement(int32_t index, std::unique_ptr<IMovementAction> action) {
  if (const auto found = _movements.find(index); found != _movements.end()) {
    found->second.push_back(std::move(action));
    return;
  }
  ActionList actions;
  actions.push_back(std::move(action));
  _movements.Add(index, std::move(actions));
}

const InventorySlot* MovementSimulationReadonly::SlotAt(int32_t index) const {
  const auto found =
      std::lower_bound(_slots.begin(), _slots.end(), index,
                       [](const auto& entry, int32_t wanted) { return entry.first < wanted; });
  return found == _slots.end() || found->first != index ? nullptr : found->second;
}

ItemMock MovementSimulationReadonly::Initial(int32_t index) const {
  const InventorySlot* slot = SlotAt(index);
  if (!slot) return ItemMock::Empty;
  const auto& items = _storage->Storage()->Items;
  const auto found = items.find(slot->ItemId);
  if (found == items.end() || !found->second) return ItemMock::Empty;
  const InventoryItem& item = *found->second;
  return ItemMock{item.TypeId, item.Count(), item.ReservedCount()};
}

ItemMock MovementSimulationReadonly::At(int32_t index) const {
  ItemMock mock = Initial(index);
  const auto found = _movements.find(index);
  if (found == _movements.end()) return mock;
  for (const auto& action : found->second) mock = action->Mock(mock);
  return mock;
}

void MovementSimulationReadonly::FilledSlots(SlotTypeId typeId, const IndexVisitor& visit) const {
  const InventoryStorageType& type = _storage->Type();
  // Taken first: visiting may plan on these indexes but never on an index of neither list.
  std::vector<int32_t> slotIndexes;
  for (const auto& slot : _storage->Storage()->Slots) {
    if (slot) slotIndexes.push_back(slot->Index);
  }
  std::vector<int32_t> planned;
  for (const auto& [index, actions] : _movements) {
    if (!SlotAt(index)) planned.push_back(index);
  }
  for (const int32_t index : slotIndexes) {
    if (type.SlotTypeAt(index) != typeId || At(index).IsEmpty()) continue;
    if (!visit(index)) return;
  }
  for (const int32_t index : planned) {
    if (At(index).IsEmpty()) continue;
    if (!visit(index)) return;
  }
}

std::vector<int32_t> MovementSimulationReadonly::FilledSlots(SlotTypeId typeId) const {
  std::vector<int32_t> indexes;
  FilledSlots(typeId, [&indexes](int32_t index) {
    indexes.push_back(index);
    return true;
  });
  return indexes;
}

void MovementSimulationReadonly::EmptySlots(SlotTypeId typeId, const IndexVisitor& visit) const {
  for (const int32_t index : _storage->Type().SlotsOf(typeId)) {
    if (!At(index).IsEmpty()) continue;
    if (!visit(index)) return;
  }
}

MovementSimulation::MovementSimulation(std::shared_ptr<InventoryStorageWrapper> storage)
    : MovementSimulationReadonly(storage), _mutable(std::move(storage)) {}

UndoStatePtr<ISharedModel> MovementSimulation::Apply() {
  UndoStatePtr<ISharedModel> undo = UndoState::EmptyShared();
  try {
    for (const auto& [index, actions] : Movements()) {
      for (const auto& action : actions) {
        UndoState::SaveTo(action->Apply(*_mutable, index), undo);
      }
    }
  } catch (...) {
    // The model keeps no half plan: what was applied is taken back.
    undo->Undo(_mutable->Model());
    throw;
  }
  _mutable->OnChanged.Enqueue();
  std::weak_ptr<InventoryStorageWrapper> weak = _mutable;
  return UndoState::With(undo, UndoState::Shared([weak](ISharedModel&) {
                           if (const auto storage = weak.lock()) storage->OnChanged.Enqueue();
                         }));
}

}  // namespace game
