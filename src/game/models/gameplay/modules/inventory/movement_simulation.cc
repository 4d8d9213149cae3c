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
  const InventoryStorage& record = *_storage->Storage();
  if (std::vector<std::vector<SlotEntry>>* spares = SpareSlotTables(); spares && !spares->empty()) {
    _slots = std::move(spares->back());
    spares->pop_back();
  }
  _slots.reserve(record.Slots.size());
  for (const auto& slot : record.Slots) {
    if (slot) _slots.push_back(SlotEntry{slot->Index, slot.get(), nullptr});
  }
  // Strictly ascending: the record's order is the index order and no index repeats.
  _inRecordOrder =
      std::is_sorted(_slots.begin(), _slots.end(),
                     [](const SlotEntry& a, const SlotEntry& b) { return a.Index <= b.Index; });
  _contiguous = _inRecordOrder && !_slots.empty() &&
                static_cast<int64_t>(_slots.back().Index) - _slots.front().Index + 1 ==
                    static_cast<int64_t>(_slots.size());
  if (!_slots.empty() && !_contiguous) {
    const auto [low, high] =
        std::minmax_element(_slots.begin(), _slots.end(),
                            [](const auto& a, const auto& b) { return a.Index < b.Index; });
    const int64_t span = static_cast<int64_t>(high->Index) - low->Index + 1;
    // Indexes dense enough (a storage's slots run from its first index up) get a table.
    if (span <= 4 * static_cast<int64_t>(_slots.size()) + 64) {
      _firstIndex = low->Index;
      _positions.assign(static_cast<size_t>(span), 0);
      const auto offset = [this](int32_t index) {
        return static_cast<size_t>(static_cast<int64_t>(index) - _firstIndex);
      };
      if (_inRecordOrder) {
        for (size_t i = 0; i < _slots.size(); ++i) {
          _positions[offset(_slots[i].Index)] = static_cast<int32_t>(i + 1);
        }
      } else {
        const std::vector<SlotEntry> listed = std::move(_slots);
        _slots.clear();
        // The first slot listed with an index is kept.
        for (size_t i = 0; i < listed.size(); ++i) {
          int32_t& position = _positions[offset(listed[i].Index)];
          if (position == 0) position = static_cast<int32_t>(i + 1);
        }
        for (int32_t& position : _positions) {
          if (position == 0) continue;
          _slots.push_back(listed[static_cast<size_t>(position - 1)]);
          position = static_cast<int32_t>(_slots.size());
        }
        _recordOrder.reserve(listed.size());
        for (const SlotEntry& entry : listed) {
          _recordOrder.push_back(_positions[offset(entry.Index)] - 1);
        }
      }
    } else if (!_inRecordOrder) {
      // Stable, so that of two slots with one index the first in the list is kept.
      const std::vector<SlotEntry> listed = _slots;
      std::stable_sort(_slots.begin(), _slots.end(),
                       [](const SlotEntry& a, const SlotEntry& b) { return a.Index < b.Index; });
      _slots.erase(
          std::unique(_slots.begin(), _slots.end(),
                      [](const SlotEntry& a, const SlotEntry& b) { return a.Index == b.Index; }),
          _slots.end());
      _recordOrder.reserve(listed.size());
      for (const SlotEntry& entry : listed) {
        _recordOrder.push_back(static_cast<int32_t>(EntryAt(entry.Index) - _slots.data()));
      }
    }
  }
  for (SlotEntry& entry : _slots) {
    const auto found = record.Items.find(entry.Slot->ItemId);
    if (found != record.Items.end()) entry.Item = found->second.get();
  }
}

MovementSimulationReadonly::~MovementSimulationReadonly() {
  constexpr size_t kSpareSlotTables = 4;
  if (_slots.capacity() == 0) return;
  std::vector<std::vector<SlotEntry>>* spares = SpareSlotTables();
  if (!spares || spares->size() >= kSpareSlotTables) return;
  _slots.clear();
  spares->push_back(std::move(_slots));
}

std::vector<std::vector<MovementSimulationReadonly::SlotEntry>>*
MovementSimulationReadonly::SpareSlotTables() {
  // Trivially destructible, so readable to the thread's very end: a simulation dropped after the
  // tables are gone (by another thread-local's or a static's destructor) keeps its table.
  thread_local bool gone = false;
  struct Tables {
    std::vector<std::vector<SlotEntry>> held;
    ~Tables() { gone = true; }
  };
  if (gone) return nullptr;
  thread_local Tables tables;
  return &tables.held;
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

const MovementSimulationReadonly::SlotEntry* MovementSimulationReadonly::EntryAt(
    int32_t index) const {
  if (_contiguous) {
    const int64_t offset = static_cast<int64_t>(index) - _slots.front().Index;
    return offset < 0 || offset >= static_cast<int64_t>(_slots.size())
               ? nullptr
               : &_slots[static_cast<size_t>(offset)];
  }
  if (!_positions.empty()) {
    const int64_t offset = static_cast<int64_t>(index) - _firstIndex;
    if (offset < 0 || offset >= static_cast<int64_t>(_positions.size())) return nullptr;
    const int32_t position = _positions[static_cast<size_t>(offset)];
    return position == 0 ? nullptr : &_slots[static_cast<size_t>(position - 1)];
  }
  const auto found =
      std::lower_bound(_slots.begin(), _slots.end(), index,
                       [](const SlotEntry& entry, int32_t wanted) { return entry.Index < wanted; });
  return found == _slots.end() || found->Index != index ? nullptr : &*found;
}

const InventorySlot* MovementSimulationReadonly::SlotAt(int32_t index) const {
  const SlotEntry* entry = EntryAt(index);
  return entry ? entry->Slot : nullptr;
}

ItemMock MovementSimulationReadonly::InitialOf(const SlotEntry* entry) const {
  if (!entry || !entry->Item) return ItemMock::Empty;
  const InventoryItem& item = *entry->Item;
  return ItemMock{item.TypeId, item.Count(), item.ReservedCount()};
}

ItemMock MovementSimulationReadonly::Planned(int32_t index, ItemMock mock) const {
  if (_movements.empty()) return mock;
  const auto found = _movements.find(index);
  if (found == _movements.end()) return mock;
  for (const auto& action : found->second) mock = action->Mock(mock);
  return mock;
}

ItemMock MovementSimulationReadonly::Initial(int32_t index) const {
  return InitialOf(EntryAt(index));
}

ItemMock MovementSimulationReadonly::At(int32_t index) const {
  return Planned(index, Initial(index));
}

void MovementSimulationReadonly::FilledSlots(SlotTypeId typeId, const IndexVisitor& visit) const {
  const InventoryStorageType& type = _storage->Type();
  // Taken first: visiting may plan on these indexes but never on an index of neither list.
  std::vector<int32_t> planned;
  for (const auto& [index, actions] : _movements) {
    if (!SlotAt(index)) planned.push_back(index);
  }
  const auto visitEntry = [&](const SlotEntry& entry) {
    if (type.SlotTypeAt(entry.Index) != typeId) return true;
    const ItemMock content = Planned(entry.Index, InitialOf(&entry));
    return content.IsEmpty() || visit(entry.Index, content);
  };
  if (_inRecordOrder) {
    for (const SlotEntry& entry : _slots) {
      if (!visitEntry(entry)) return;
    }
  } else {
    for (const int32_t position : _recordOrder) {
      if (!visitEntry(_slots[static_cast<size_t>(position)])) return;
    }
  }
  for (const int32_t index : planned) {
    const ItemMock content = At(index);
    if (content.IsEmpty()) continue;
    if (!visit(index, content)) return;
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
  for (const int32_t index : _storage->Type().SlotsOf(typeId)) {
    const ItemMock content = At(index);
    if (!content.IsEmpty()) continue;
    if (!visit(index, content)) return;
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
