#include "game/models/gameplay/modules/inventory/movement_simulation.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/slot_range.h"
#include "game/models/gameplay/undo_on_failure.h"
#include "game/models/gameplay/undo_sink.h"

namespace game {

void AddMovementAction::Apply(InventoryStorageWrapper& storage, int32_t index,
                              UndoSink<ISharedModel>& undo) const {
  if (const auto slot = storage.Slots().One(index)) {
    const std::shared_ptr<InventoryItem> item = storage.Items().Required(slot->ItemId);
    if (!item->StorableInfo) {
      throw core::LogicException("Item type '{0}' is not storable.", item->TypeId);
    }
    StorableObjectInfo& stack = *item->StorableInfo;
    const auto grow = static_cast<uint32_t>(_count);
    stack.Count = static_cast<int32_t>(static_cast<uint32_t>(stack.Count) + grow);
    if (undo.Records()) {
      undo.Save([stack = item->StorableInfo, grow](ISharedModel&) {
        stack->Count = static_cast<int32_t>(static_cast<uint32_t>(stack->Count) - grow);
      });
    }
    return;
  }
  storage.Add(RequiredType(_typeId, *_static)->New(_count), index, undo);
}

void SubtractMovementAction::Apply(InventoryStorageWrapper& storage, int32_t index,
                                   UndoSink<ISharedModel>& undo) const {
  const auto slot = storage.Slots().Required(index);
  storage.Subtract(storage.Items().Required(slot->ItemId), _count, undo);
}

MovementSimulationReadonly::MovementSimulationReadonly(
    std::shared_ptr<const InventoryStorageWrapperReadonly> storage)
    : _storage(std::move(storage)) {}

MovementSimulationReadonly::~MovementSimulationReadonly() = default;

namespace {

// Up to this many planned indexes, an index is found by walking the list.
constexpr size_t kWalkedMovements = 16;

}  // namespace

std::ptrdiff_t MovementSimulationReadonly::EntryOf(int32_t index) const {
  if (_movements.size() <= kWalkedMovements) {
    for (size_t position = 0; position < _movements.size(); ++position) {
      if (_movements[position].first == index) return static_cast<std::ptrdiff_t>(position);
    }
    return -1;
  }
  const auto found = _positions.find(index);
  return found == _positions.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
}

void MovementSimulationReadonly::Movement(int32_t index, MovementAction action) {
  if (const std::ptrdiff_t entry = EntryOf(index); entry >= 0) {
    _movements[static_cast<size_t>(entry)].second.push_back(action);
    return;
  }
  ActionList actions;
  actions.push_back(action);
  if (_movements.empty()) _movements.reserve(4);
  _movements.emplace_back(index, std::move(actions));
  if (_movements.size() <= kWalkedMovements) return;
  if (_positions.empty()) {
    for (size_t position = 0; position < _movements.size(); ++position) {
      _positions.emplace(_movements[position].first, position);
    }
  } else {
    _positions.emplace(index, _movements.size() - 1);
  }
}

const InventorySlot* MovementSimulationReadonly::SlotAt(int32_t index) const {
  const InventoryStorage& record = *_storage->Storage();
  const int32_t position = record.Lookup.PositionOf(record, index);
  return position < 0 ? nullptr : record.Slots[static_cast<size_t>(position)].get();
}

ItemMock MovementSimulationReadonly::InitialOf(const InventoryItem* item) {
  if (!item) return ItemMock::Empty;
  return ItemMock{item->TypeId, item->Count(), item->ReservedCount()};
}

ItemMock MovementSimulationReadonly::Planned(int32_t index, ItemMock mock) const {
  const std::ptrdiff_t entry = _movements.empty() ? -1 : EntryOf(index);
  if (entry < 0) return mock;
  for (const auto& action : _movements[static_cast<size_t>(entry)].second) {
    mock = action.Mock(mock);
  }
  return mock;
}

ItemMock MovementSimulationReadonly::Initial(int32_t index) const {
  const InventoryStorage& record = *_storage->Storage();
  const int32_t position = record.Lookup.PositionOf(record, index);
  return position < 0 ? ItemMock::Empty
                      : InitialOf(record.Lookup.ItemAt(record, static_cast<size_t>(position)));
}

ItemMock MovementSimulationReadonly::At(int32_t index) const {
  return Planned(index, Initial(index));
}

std::vector<int32_t> MovementSimulationReadonly::PlannedWithoutSlot() const {
  std::vector<int32_t> planned;
  for (const auto& [index, actions] : _movements) {
    if (!SlotAt(index)) planned.push_back(index);
  }
  return planned;
}

void MovementSimulationReadonly::FilledSlots(SlotTypeId typeId, const IndexVisitor& visit) const {
  const InventoryStorageType& type = _storage->Type();
  const InventoryStorage& record = *_storage->Storage();
  // Taken first: visiting may plan on these indexes but never on an index of neither list.
  const std::vector<int32_t> planned = PlannedWithoutSlot();
  // An index listed twice is visited twice, with the content of its first slot.
  for (size_t position = 0; position < record.Slots.size(); ++position) {
    const InventorySlot* slot = record.Slots[position].get();
    if (!slot || type.SlotTypeAt(slot->Index) != typeId) continue;
    const ItemMock content =
        Planned(slot->Index, InitialOf(record.Lookup.ItemAt(record, position)));
    if (!content.IsEmpty() && !visit(slot->Index, content)) return;
  }
  for (const int32_t index : planned) {
    const ItemMock content = At(index);
    if (content.IsEmpty()) continue;
    if (!visit(index, content)) return;
  }
}

namespace {

// Every index from `lowest` to `highest` is in a range of the type: SlotTypeAt finds them all.
bool SimulationRangesCover(const InventoryStorageType& type, int32_t lowest, int32_t highest) {
  int64_t next = lowest;
  while (next <= highest) {
    const auto range =
        std::find_if(type.Slots.begin(), type.Slots.end(),
                     [next](const SlotRange& r) { return r.Contains(static_cast<int32_t>(next)); });
    if (range == type.Slots.end()) return false;
    next = range->End;
  }
  return true;
}

}  // namespace

void MovementSimulationReadonly::FilledSlots(SlotTypeId typeId, InventoryItemTypeId itemType,
                                             const IndexVisitor& visit) const {
  const InventoryStorageType& type = _storage->Type();
  const InventoryStorage& record = *_storage->Storage();
  int32_t lowest = 0;
  int32_t highest = 0;
  // Nothing planned yet: the content is the items', and the stacks of the type are the index's.
  // The full walk where it would find a slot outside every range, to fail as it does.
  if (!_movements.empty() || itemType == ItemMock::Empty.TypeId ||
      (record.Lookup.Bounds(record, lowest, highest) &&
       !SimulationRangesCover(type, lowest, highest))) {
    FilledSlots(typeId, [&](int32_t index, const ItemMock& content) {
      return content.TypeId != itemType || visit(index, content);
    });
    return;
  }
  // Copied: the visitor may plan, never change the storage, but the walk should not lean on it.
  const std::vector<int32_t> positions = record.Lookup.PositionsOf(record, itemType);
  for (const int32_t position : positions) {
    const InventorySlot* slot = record.Slots[static_cast<size_t>(position)].get();
    if (type.SlotTypeAt(slot->Index) != typeId) continue;
    const ItemMock content = Planned(
        slot->Index, InitialOf(record.Lookup.ItemAt(record, static_cast<size_t>(position))));
    if (content.IsEmpty() || content.TypeId != itemType) continue;
    if (!visit(slot->Index, content)) return;
  }
}

std::vector<int32_t> MovementSimulationReadonly::FilledSlots(SlotTypeId typeId) const {
  std::vector<int32_t> indexes;
  FilledSlots(typeId, [&indexes](int32_t index, const ItemMock& /*content*/) {
    indexes.push_back(index);
    return true;
  });
  return indexes;
}

void MovementSimulationReadonly::EmptySlots(SlotTypeId typeId, const IndexVisitor& visit) const {
  // As SlotsOf(typeId) walks them: range by range in list order, each from its start up.
  for (const SlotRange& range : _storage->Type().Slots) {
    if (range.Type != typeId) continue;
    for (int64_t next = range.Start; next < range.End; ++next) {
      const auto index = static_cast<int32_t>(next);
      ItemMock content = ItemMock::Empty;
      if (_movements.empty() || EntryOf(index) < 0) {
        // Nothing planned here: an item of a type is never empty, whatever its counts, and the
        // content is the initial one, as At gives it.
        const InventoryStorage& record = *_storage->Storage();
        const int32_t position = record.Lookup.PositionOf(record, index);
        if (position >= 0) {
          const InventoryItem* item = record.Lookup.ItemAt(record, static_cast<size_t>(position));
          if (item && item->TypeId != ItemMock::Empty.TypeId) continue;
          content = InitialOf(item);
        }
      } else {
        content = At(index);
      }
      if (!content.IsEmpty()) continue;
      if (!visit(index, content)) return;
    }
  }
}

MovementSimulation::MovementSimulation(std::shared_ptr<InventoryStorageWrapper> storage)
    : MovementSimulationReadonly(storage), _mutable(std::move(storage)) {}

UndoStatePtr<ISharedModel> MovementSimulation::Apply() {
  UndoSink<ISharedModel> undo;
  Apply(undo);
  return undo.Take();
}

void MovementSimulation::Apply(UndoSink<ISharedModel>& undo) {
  size_t remaining = 0;
  for (const auto& [index, actions] : Movements()) remaining += actions.size();
  // What taking back a failure needs: the states of the actions applied before the failing one
  // (each action is all or nothing itself). Without a recording sink, the last action records
  // nothing: nothing follows it that could fail, and the others only a rollback.
  UndoSink<ISharedModel> applied =
      undo.Records() ? UndoSink<ISharedModel>() : UndoSink<ISharedModel>::Rollback();
  UndoSink<ISharedModel> none = UndoSink<ISharedModel>::Empty();
  // The model keeps no half plan: what was applied is taken back.
  UndoOnFailure rollback(applied, _mutable->Model());
  for (const auto& [index, actions] : Movements()) {
    for (const auto& action : actions) {
      --remaining;
      action.Apply(*_mutable, index, remaining == 0 && !undo.Records() ? none : applied);
    }
  }
  rollback.Dismiss();
  _mutable->OnChanged.Enqueue();
  if (!undo.Records()) return;
  undo.Save(applied.Take());
  std::weak_ptr<InventoryStorageWrapper> weak = _mutable;
  undo.Save([weak](ISharedModel&) {
    if (const auto storage = weak.lock()) storage->OnChanged.Enqueue();
  });
}

}  // namespace game
