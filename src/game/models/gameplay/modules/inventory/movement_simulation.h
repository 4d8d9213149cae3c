#pragma once

// A plan of changes to one storage: per slot index, the movement actions that would be applied
// there, in planning order. The simulated content of a slot (At) is recomputed from the real item
// and the index's actions at every call, so planning never copies or changes the storage; only
// Apply of the mutable MovementSimulation does. Distributions plan on simulations; several may
// plan one after another on one simulation and each sees what the ones before it planned.
//
// A simulation serves one question or one edit within one guard scope and is then dropped: it
// keeps its storage wrapper alive and finds the storage's slots and their items through the
// storage record's look-ups at each call, so making one costs nothing for the storage's size.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

class IStaticDataService;
class InventoryStorageWrapper;
class InventoryStorageWrapperReadonly;
struct InventoryItem;
struct InventorySlot;
struct OrderReservation;
template <class TModel>
class UndoSink;

// The simulated content of one slot.
struct ItemMock final {
  InventoryItemTypeId TypeId{};
  int32_t Count = 0;     // units in the slot
  int32_t Reserved = 0;  // units of room held by crafting reservations

  static const ItemMock Empty;

  // All three fields are those of Empty: a stack of 0 units with reservations is not empty.
  bool IsEmpty() const noexcept {
    return TypeId == Empty.TypeId && Count == Empty.Count && Reserved == Empty.Reserved;
  }
  friend bool operator==(const ItemMock&, const ItemMock&) = default;
};

inline const ItemMock ItemMock::Empty{};

// Adds units of a type: to the slot's stack, or as a new item in a free slot.
class AddMovementAction final {
 public:
  AddMovementAction(InventoryItemTypeId typeId, int32_t count, const IStaticDataService& service)
      : _typeId(typeId), _count(count), _static(&service) {}

  // The slot's content after the action.
  ItemMock Mock(const ItemMock& mock) const {
    return ItemMock{
        _typeId,
        static_cast<int32_t>(static_cast<uint32_t>(mock.Count) + static_cast<uint32_t>(_count)),
        mock.Reserved};
  }
  // Carries the action out on the slot at `index` of the storage, its undo states into `undo`;
  // all or nothing.
  void Apply(InventoryStorageWrapper& storage, int32_t index, UndoSink<ISharedModel>& undo) const;

 private:
  InventoryItemTypeId _typeId;
  int32_t _count;
  const IStaticDataService* _static;  // the service outlives every plan
};

// Takes units from the slot's item; the slot counts as empty once nothing is left.
class SubtractMovementAction final {
 public:
  explicit SubtractMovementAction(int32_t count) : _count(count) {}

  ItemMock Mock(const ItemMock& mock) const {
    if (mock.Count - static_cast<int64_t>(_count) > 0) {
      return ItemMock{mock.TypeId, mock.Count - _count, mock.Reserved};
    }
    return ItemMock::Empty;
  }
  void Apply(InventoryStorageWrapper& storage, int32_t index, UndoSink<ISharedModel>& undo) const;

 private:
  int32_t _count;
};

// Holds room for `count` units of the product for the order: on the slot's item, or on a new
// placeholder of count 0 in an empty slot. Planned by ReserveDistribution, whose unit applies it.
class ReserveMovementAction final {
 public:
  ReserveMovementAction(InventoryItemTypeId typeId, int32_t orderId, int32_t count,
                        const IStaticDataService& service)
      : _orderId(orderId), _count(count), _typeId(typeId), _static(&service) {}

  ItemMock Mock(const ItemMock& mock) const {
    return ItemMock{_typeId, mock.IsEmpty() ? 0 : mock.Count, mock.Reserved + _count};
  }
  void Apply(InventoryStorageWrapper& storage, int32_t index, UndoSink<ISharedModel>& undo) const;
  // Apply at an index whose slot names `item`, into a sink that records nothing: the reservation
  // joins the item's list. `spare`, a reservation nobody else holds, becomes the new one instead
  // of a new allocation.
  void ApplyOn(InventoryItem& item, std::shared_ptr<OrderReservation> spare = nullptr) const;

 private:
  // The reservation's two fields first, in OrderReservation's order: ApplyOn copies them as one.
  int32_t _orderId;
  int32_t _count;
  InventoryItemTypeId _typeId;
  const IStaticDataService* _static;  // the service outlives every plan
};

// One planned action of any kind above, held by value.
class MovementAction final {
 public:
  MovementAction(const AddMovementAction& action) noexcept  // NOLINT(google-explicit-constructor)
      : _action(action) {}
  MovementAction(  // NOLINT(google-explicit-constructor)
      const SubtractMovementAction& action) noexcept
      : _action(action) {}
  MovementAction(  // NOLINT(google-explicit-constructor)
      const ReserveMovementAction& action) noexcept
      : _action(action) {}

  ItemMock Mock(const ItemMock& mock) const {
    return std::visit([&mock](const auto& action) { return action.Mock(mock); }, _action);
  }
  void Apply(InventoryStorageWrapper& storage, int32_t index, UndoSink<ISharedModel>& undo) const {
    std::visit([&](const auto& action) { action.Apply(storage, index, undo); }, _action);
  }

 private:
  std::variant<AddMovementAction, SubtractMovementAction, ReserveMovementAction> _action;
};

class MovementSimulationReadonly {
 public:
  using ActionList = std::vector<MovementAction>;
  // (index, its actions), indexes in the order of their first action.
  using MovementMap = std::vector<std::pair<int32_t, ActionList>>;
  // Visits an index with its simulated content (At); false stops the walk.
  using IndexVisitor = std::function<bool(int32_t index, const ItemMock& content)>;

  explicit MovementSimulationReadonly(
      std::shared_ptr<const InventoryStorageWrapperReadonly> storage);
  MovementSimulationReadonly(MovementSimulationReadonly&&) noexcept = default;
  MovementSimulationReadonly& operator=(MovementSimulationReadonly&&) noexcept = default;
  virtual ~MovementSimulationReadonly();

  const InventoryStorageWrapperReadonly& Storage() const noexcept { return *_storage; }
  const std::shared_ptr<const InventoryStorageWrapperReadonly>& StoragePtr() const noexcept {
    return _storage;
  }
  // The planned actions: indexes in the order of their first action, actions in planning order.
  const MovementMap& Movements() const noexcept { return _movements; }

  // Appends the action to the index's list.
  void Movement(int32_t index, MovementAction action);
  // The real content of the slot at the index; Empty when no slot holds an item there.
  ItemMock Initial(int32_t index) const;
  // Initial(index) through every planned action of the index, in planning order.
  ItemMock At(int32_t index) const;
  // The storage's slots of the slot type whose simulated content is not empty, in slot order;
  // then the indexes with planned actions and no slot (slots the plan fills), in the order of
  // their first action, whose content is not empty, of whatever slot type. The slots are those
  // of the storage record's list, in its order.
  void FilledSlots(SlotTypeId typeId, const IndexVisitor& visit) const;
  std::vector<int32_t> FilledSlots(SlotTypeId typeId) const;
  // The same walk, visiting only the indexes whose simulated content is of the item type (the
  // others are passed over as if visited): the plans for one item type walk only its stacks.
  void FilledSlots(SlotTypeId typeId, InventoryItemTypeId itemType,
                   const IndexVisitor& visit) const;
  // The slot type's indexes in free-slot order whose simulated content is empty: free slots, and
  // slots whose stack the plan takes out. Lazy: an infinite storage type is walked only as far
  // as the visitor goes.
  void EmptySlots(SlotTypeId typeId, const IndexVisitor& visit) const;

 protected:
  const InventorySlot* SlotAt(int32_t index) const;

 private:
  static ItemMock InitialOf(const InventoryItem* item);
  ItemMock Planned(int32_t index, ItemMock mock) const;
  // The indexes with planned actions and no slot, in the order of their first action.
  std::vector<int32_t> PlannedWithoutSlot() const;
  // The position of the index's entry in the list; -1 for none.
  std::ptrdiff_t EntryOf(int32_t index) const;

  std::shared_ptr<const InventoryStorageWrapperReadonly> _storage;
  MovementMap _movements;
  // The entries' positions by index, made once a plan holds more indexes than a short walk
  // finds quickly; a plan's few indexes are searched in the list.
  std::unordered_map<int32_t, size_t> _positions;
};

class MovementSimulation final : public MovementSimulationReadonly {
 public:
  explicit MovementSimulation(std::shared_ptr<InventoryStorageWrapper> storage);

  InventoryStorageWrapper& Storage() const noexcept { return *_mutable; }

  // Applies every planned action, indexes in the order of their first action, and queues the
  // storage's OnChanged once more; the joined undo state (undoing runs the later actions first).
  // All or nothing: when an action fails, the ones applied before it are undone, then the failure
  // propagates.
  UndoStatePtr<ISharedModel> Apply();
  // The same change with its states put into `undo`. An empty sink records nothing of the plan
  // beyond what taking back the actions before a failing one needs.
  void Apply(UndoSink<ISharedModel>& undo);

 private:
  std::shared_ptr<InventoryStorageWrapper> _mutable;
};

}  // namespace game
