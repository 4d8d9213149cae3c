#pragma once

// One storage of a container (pockets, equipment, a chest, a bench, a backpack), read and changed
// only through this wrapper. The read view answers what the storage is and whether a count fits
// or is present, planning on a simulation it throws away; the mutable form adds the edits, each
// returning the undo state that puts the storage back exactly and queuing OnChanged.
//
// Ownership: the container wrapper creates, caches and disposes the storage wrappers; a wrapper
// keeps the container and storage records it was made for and reads them at every call (the
// records belong to the player's data and merge in place). Its one state of its own is the cached
// static storage type, re-read when the record's type id changes.
//
// Threads: the model's thread only, edits under the model's edit guard, the read view under a
// read or edit guard. OnChanged is queued, not raised.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/put_distribution.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

class CompositeStorageWrapper;
class MoveItemCmd;
class MovementSimulation;
class MovementSimulationReadonly;
template <class TModel>
class UndoSink;

class InventoryStorageWrapperReadonly : public GameplayWrapper<ISharedModel> {
 public:
  InventoryStorageWrapperReadonly(std::shared_ptr<InventoryContainer> container,
                                  std::shared_ptr<InventoryStorage> storage, ISharedModel& model);

  // Queued after every change of this storage.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"InventoryStorageWrapper.OnChanged"};

  int32_t Id() const noexcept { return _storage->Id; }
  int32_t InventoryId() const noexcept { return _inventory->Id; }
  // The container that holds the storage.
  const std::shared_ptr<InventoryContainer>& Inventory() const noexcept { return _inventory; }
  // The wrapped storage record.
  const std::shared_ptr<InventoryStorage>& Storage() const noexcept { return _storage; }
  // The storage's static type; LogicException of code 0 "Storage type '{0}' was not found."
  // without a row. Kept while the record's type id stays the one it was read for.
  const InventoryStorageType& Type() const {
    if (_type && _type->Id == _storage->TypeId) return *_type;
    return ReadType();
  }
  // The static data service; InvalidOperationException when none is registered.
  const IStaticDataService& StaticService() const;

  // No items and no slots.
  bool IsEmpty() const noexcept { return _storage->Items.empty() && _storage->Slots.empty(); }

  const ISlotsWrapperReadonly& Slots() const { return SlotsImpl(); }
  const IItemsWrapperReadonly& Items() const { return ItemsImpl(); }

  // A put plan of the units into Regular slots would place them all.
  bool CanPut(const InventoryItem& item) const { return CanPut(item.TypeId, item.Count()); }
  bool CanPut(InventoryItemTypeId typeId, int32_t count) const;
  // A put plan of 1 unit into slots of `to` would place it.
  bool CanPutAny(const InventoryItem& item, SlotTypeId to) const {
    return CanPutAny(item.TypeId, to);
  }
  bool CanPutAny(InventoryItemTypeId id, SlotTypeId to) const;
  // CanPutAny holds for at least one of the items.
  bool CanPutAny(const std::vector<std::shared_ptr<InventoryItem>>& items, SlotTypeId to) const;
  // A withdraw plan from slots of `from` would take exactly `count` units.
  bool CanWithdraw(InventoryItemTypeId item, int32_t count, SlotTypeId from) const;
  // Every entry could be withdrawn whole, all planned on one simulation in the map's order, so
  // each entry sees the units the ones before it took; true for an empty map.
  bool CanWithdraw(const base::Dictionary<InventoryItemTypeId, int32_t>& items,
                   SlotTypeId from) const;

  // The item moves that spread the item (the whole stack without a count) over the storages'
  // slots of the slot type, planned on the given simulations, which keep the planned actions:
  // one MoveItemCmd per affected slot, in plan order, from the item's slot here; nothing runs.
  // An item in no slot here plans nothing (a warning logged). The storage form plans on a new
  // read-only simulation of every non-null storage, in order.
  std::vector<std::shared_ptr<MoveItemCmd>> Move(
      const InventoryItem& item, const std::vector<MovementSimulationReadonly*>& storages) const;
  std::vector<std::shared_ptr<MoveItemCmd>> Move(
      const InventoryItem& item, std::optional<int32_t> count,
      const std::vector<MovementSimulationReadonly*>& storages, SlotTypeId slotType) const;
  std::vector<std::shared_ptr<MoveItemCmd>> Move(
      const InventoryItem& item, std::optional<int32_t> count,
      const std::vector<std::shared_ptr<const InventoryStorageWrapperReadonly>>& storages,
      SlotTypeId slotType) const;

  // A new empty read-only simulation over this storage.
  MovementSimulationReadonly AsSimulation() const;

 protected:
  virtual const ISlotsWrapperReadonly& SlotsImpl() const = 0;
  virtual const IItemsWrapperReadonly& ItemsImpl() const = 0;

  // Both records stay those the wrapper was made for.
  const std::shared_ptr<InventoryContainer> _inventory;
  const std::shared_ptr<InventoryStorage> _storage;

 private:
  // Type's row read anew.
  const InventoryStorageType& ReadType() const;

  mutable std::shared_ptr<const InventoryStorageType> _type;
};

class InventoryStorageWrapper final : public InventoryStorageWrapperReadonly {
 public:
  using UndoPtr = UndoStatePtr<ISharedModel>;
  // Maps a source slot index to the slot type wanted in the target.
  using SlotTypeOf = std::function<SlotTypeId(int32_t index)>;

  InventoryStorageWrapper(std::shared_ptr<InventoryContainer> container,
                          std::shared_ptr<InventoryStorage> storage, ISharedModel& model);

  // The storage record, for edits.
  InventoryStorage& Data() const noexcept { return *_storage; }
  InventorySlotsWrapper& Slots() noexcept { return _slots; }
  const InventorySlotsWrapper& Slots() const noexcept { return _slots; }
  InventoryItemsWrapper& Items() noexcept { return _items; }
  const InventoryItemsWrapper& Items() const noexcept { return _items; }

  // The edits that take an UndoSink put their states there instead of answering them: the same
  // change, recording nothing into an empty sink. The others answer the empty state when nothing
  // changed.
  //
  // Puts the item into the free slot `index` under the storage's NextItemId, which grows by one.
  // LogicException 110 "Slot with index '{0}' is already occupied." when a slot has the index;
  // whether the slot type accepts the item is the caller's question.
  UndoPtr Add(const std::shared_ptr<InventoryItem>& item, int32_t index);
  void Add(const std::shared_ptr<InventoryItem>& item, int32_t index, UndoSink<ISharedModel>& undo);
  // Removes the item and, unless the caller removes it itself, its slot; the empty undo state
  // when the storage has no such item.
  UndoPtr Remove(int32_t id, bool willSlotBeRemovedByCaller = false);
  UndoPtr Remove(const InventoryItem& item, bool willSlotBeRemovedByCaller = false) {
    return Remove(item.Id, willSlotBeRemovedByCaller);
  }
  void Remove(int32_t id, bool willSlotBeRemovedByCaller, UndoSink<ISharedModel>& undo);
  // Takes units from one item, removing it when nothing is left and nothing is reserved.
  // LogicException 106 for a negative count, 2 or more of an item without a stack, or more than
  // the stack holds; code 0 "Item with id '{0}' was not found." for an unknown id.
  UndoPtr Subtract(int32_t id, int32_t count);
  UndoPtr Subtract(const std::shared_ptr<InventoryItem>& item, int32_t count);
  void Subtract(const std::shared_ptr<InventoryItem>& item, int32_t count,
                UndoSink<ISharedModel>& undo);
  // Places what fits of `count` new units into slots of `to` (Regular by default); `result` tells
  // how many and where.
  UndoPtr Put(InventoryItemTypeId typeId, int32_t count, PutResult& result) {
    return Put(typeId, count, SlotTypeId::Regular, result);
  }
  UndoPtr Put(InventoryItemTypeId typeId, int32_t count, SlotTypeId to, PutResult& result);
  // Takes up to `count` units from slots of `from`, smallest stacks first.
  UndoPtr Withdraw(InventoryItemTypeId typeId, int32_t count, SlotTypeId from);
  // Moves every item into `storage`: into a slot of the slot type it had here, of `slotType`, or
  // of the type the function gives for its index here; at its own index when `withSameSlots` is
  // set and that index is free there. A linked backpack's content goes first; an item without
  // room stays. All or nothing: a failing step undoes the steps before it, then propagates.
  UndoPtr MoveItemsTo(InventoryStorageWrapper& storage, bool withSameSlots);
  UndoPtr MoveItemsTo(InventoryStorageWrapper& storage, SlotTypeId slotType, bool withSameSlots);
  UndoPtr MoveItemsTo(InventoryStorageWrapper& storage, const SlotTypeOf& slotType,
                      bool withSameSlots);
  // Removes the items of all slots, of the slots of type `at`, or of the matching slots, with the
  // storages of the backpacks among them; keeps no undo.
  void Clear();
  void Clear(SlotTypeId at);
  void Clear(const std::function<bool(const InventorySlot&)>& predicate);

  // A new composite holding only this storage.
  std::shared_ptr<CompositeStorageWrapper> AsComposite();
  // A new empty mutable simulation over this storage; the read view's form on a const wrapper.
  using InventoryStorageWrapperReadonly::AsSimulation;
  MovementSimulation AsSimulation();

 protected:
  const ISlotsWrapperReadonly& SlotsImpl() const override { return _slots; }
  const IItemsWrapperReadonly& ItemsImpl() const override { return _items; }

 private:
  // The walks through backpack links: `walking` holds the storages being walked, so a link back
  // into one of them counts as no link.
  UndoPtr MoveItemsTo(InventoryStorageWrapper& storage, const SlotTypeOf& slotType,
                      bool withSameSlots, std::vector<const InventoryStorage*>& walking);
  void Clear(const std::function<bool(const InventorySlot&)>& predicate,
             std::vector<const InventoryStorage*>& walking);
  // The wrapper of the backpack storage the item links in this container, when that storage
  // exists and is not being walked.
  std::shared_ptr<InventoryStorageWrapper> LinkedStorage(
      const InventoryItem& item, const std::vector<const InventoryStorage*>& walking) const;

  InventorySlotsWrapper _slots;
  InventoryItemsWrapper _items;
};

// Joins storage wrappers into composites.
struct InventoryStorageWrapperExtensions final {
  InventoryStorageWrapperExtensions() = delete;

  // A new composite holding `self`, then `other`.
  static std::shared_ptr<CompositeStorageWrapper> With(
      const std::shared_ptr<InventoryStorageWrapper>& self,
      const std::shared_ptr<InventoryStorageWrapper>& other);
  // A new composite holding the storages in sequence order.
  static std::shared_ptr<CompositeStorageWrapper> AsComposite(
      const std::vector<std::shared_ptr<InventoryStorageWrapper>>& storages);
};

}  // namespace game
