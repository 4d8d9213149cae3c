/*
 * Answers questions about one storage by planning on a throwaway simulation, and edits the storage
 * record directly or by applying such a plan. Add and Remove are the basic edits: they change the
 * item map and the slot list together, report the change to the record's Lookup, queue OnChanged
 * and save an undo state. Subtract, MoveItemsTo and Clear build on them, the last two also
 * following backpack links into other storages of the container. The undo states hold the records
 * strongly and the wrapper weakly. Wrappers must be owned by a shared_ptr, since simulations,
 * composites and undo states are made from shared_from_this.
 */
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/movement_simulation.h"
#include "game/models/gameplay/modules/inventory/withdraw_distribution.h"
#include "game/models/gameplay/undo_sink.h"
#include "game/models/gameplay/user_wrapper.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

// Shared by the three refusals of Subtract: a negative count, several units of an item without a
// stack, and more units than the stack holds.
constexpr int32_t kStorageInvalidAmount = static_cast<int32_t>(ErrorCodes::Inventory_InvalidAmount);

// Runs inside the constructor's initialiser list, so a null record stops the construction and the
// wrapper's methods can use both records without checking them.
template <class T>
std::shared_ptr<T> RequireStorageRecord(std::shared_ptr<T> record, const char* name) {
  if (!record) throw base::ArgumentNullException(name);
  return record;
}

// The wrapper of the container that holds the storage, among the user's containers.
InventoryWrapper& StorageContainerOf(ISharedModel& model, int32_t inventoryId) {
  // A user without an inventories wrapper is treated like an unknown id: both end in the same
  // exception.
  InventoriesWrapper* inventories = model.User().Inventories();
  InventoryWrapper* container = inventories ? inventories->One(inventoryId) : nullptr;
  if (!container) {
    throw core::LogicException("Inventory with id '{0}' was not found.", inventoryId);
  }
  return *container;
}

}  // namespace

InventoryStorageWrapperReadonly::InventoryStorageWrapperReadonly(
    std::shared_ptr<InventoryContainer> container, std::shared_ptr<InventoryStorage> storage,
    ISharedModel& model)
    : GameplayWrapper(model),
      _inventory(RequireStorageRecord(std::move(container), "container")),
      _storage(RequireStorageRecord(std::move(storage), "storage")) {}

const IStaticDataService& InventoryStorageWrapperReadonly::StaticService() const {
  const std::shared_ptr<IStaticDataService> service = Static.Get();
  if (!service) throw base::InvalidOperationException("The storages need the static data service.");
  return *service;
}

// Called by Type when nothing is cached or the record's type id has changed. A failed look-up
// throws before the cache is touched. Success replaces the cached row, so the wrapper no longer
// keeps alive a row whose reference was handed out earlier.
const InventoryStorageType& InventoryStorageWrapperReadonly::ReadType() const {
  auto type = _storage->Type(StaticService());
  if (!type) throw core::LogicException("Storage type '{0}' was not found.", _storage->TypeId);
  _type = std::move(type);
  return *_type;
}

MovementSimulationReadonly InventoryStorageWrapperReadonly::AsSimulation() const {
  return MovementSimulationReadonly(
      std::static_pointer_cast<const InventoryStorageWrapperReadonly>(shared_from_this()));
}

// A partial fit counts as no: for 10 units with room for 7, Distributed is 7 and the answer is
// false.
bool InventoryStorageWrapperReadonly::CanPut(InventoryItemTypeId typeId, int32_t count) const {
  MovementSimulationReadonly simulation = AsSimulation();
  return PutDistribution(typeId, count).Simulate(simulation, StaticService()).Distributed == count;
}

bool InventoryStorageWrapperReadonly::CanPutAny(InventoryItemTypeId id, SlotTypeId to) const {
  MovementSimulationReadonly simulation = AsSimulation();
  return PutDistribution(id, 1).Slots(to).Simulate(simulation, StaticService()).Distributed > 0;
}

// Each item is planned on a new simulation of its own, so true does not mean that the items fit
// together. Null entries are skipped, and an empty list gives false.
bool InventoryStorageWrapperReadonly::CanPutAny(
    const std::vector<std::shared_ptr<InventoryItem>>& items, SlotTypeId to) const {
  return std::any_of(items.begin(), items.end(),
                     [&](const auto& item) { return item && CanPutAny(*item, to); });
}

bool InventoryStorageWrapperReadonly::CanWithdraw(InventoryItemTypeId item, int32_t count,
                                                  SlotTypeId from) const {
  return WithdrawDistribution::Withdrawable(AsSimulation(), item, count, from) == count;
}

bool InventoryStorageWrapperReadonly::CanWithdraw(
    const base::Dictionary<InventoryItemTypeId, int32_t>& items, SlotTypeId from) const {
  MovementSimulationReadonly simulation = AsSimulation();
  for (const auto& [typeId, count] : items) {
    // The simulation keeps what earlier entries took, and the first entry that falls short ends
    // the check.
    if (WithdrawDistribution(typeId, count).Slots(from).Simulate(simulation).Withdrawn < count) {
      return false;
    }
  }
  return true;
}

// The slot and item views receive this wrapper while it is still being built; the base class has
// set both records by then.
InventoryStorageWrapper::InventoryStorageWrapper(std::shared_ptr<InventoryContainer> container,
                                                 std::shared_ptr<InventoryStorage> storage,
                                                 ISharedModel& model)
    : InventoryStorageWrapperReadonly(std::move(container), std::move(storage), model),
      _slots(*this),
      _items(*this) {}

InventoryStorageWrapper::UndoPtr InventoryStorageWrapper::Add(
    const std::shared_ptr<InventoryItem>& item, int32_t index) {
  UndoSink<ISharedModel> sink;
  Add(item, index, sink);
  return sink.Take();
}

// Every check comes before the first change, so a refused add leaves the storage as it was. With
// NextItemId 7, the item and its new slot get id 7 and the counter goes to 8.
void InventoryStorageWrapper::Add(const std::shared_ptr<InventoryItem>& item, int32_t index,
                                  UndoSink<ISharedModel>& undo) {
  if (!item) throw base::ArgumentNullException("item");
  if (_slots.One(index)) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_InvalidSlot),
                               "Slot with index '{0}' is already occupied.", index);
  }
  InventoryStorage& storage = *_storage;
  const int32_t id = storage.NextItemId;
  // The counter wraps around, so it can come back to an id still in use; adding under it would
  // give two items one id.
  if (storage.Items.ContainsKey(id)) {
    throw base::InvalidOperationException(
        base::Format("Items of storage '{0}' already hold the id {1}.", storage.Id, id));
  }
  // The item may come from another storage, where it had a different id; undo has to give that one
  // back.
  const int32_t formerId = item->Id;
  auto slot = std::make_shared<InventorySlot>();
  slot->Index = index;
  slot->ItemId = id;
  storage.Items.Add(id, item);
  storage.Slots.push_back(slot);
  // Must follow the push_back at once: the index takes the last slot of the list as the new one
  // and expects no other unreported change.
  storage.Lookup.OnSlotAppended(storage);
  item->Id = id;
  storage.NextItemId = WrappingAdd(id, 1);
  OnChanged.Enqueue();
  // Without a recording sink the edit is complete here, and no undo state is built.
  if (!undo.Records()) return;
  // The undo state does not keep the wrapper alive. If the wrapper is gone, undo still restores
  // the record, which it holds strongly, and just skips the event.
  std::weak_ptr<InventoryStorageWrapper> weak =
      std::static_pointer_cast<InventoryStorageWrapper>(shared_from_this());
  undo.Save([weak, record = _storage, slot, item, id, formerId](ISharedModel&) {
    auto& slots = record->Slots;
    // The slot is found by identity rather than by position, as other edits may have moved it
    // within the list.
    slots.erase(std::remove(slots.begin(), slots.end(), slot), slots.end());
    record->Items.Remove(id);
    record->Lookup.Reset();
    // Steps the counter back instead of restoring a saved value: after two adds from 7 it stands
    // at 9, and undoing both brings it to 8 and then 7.
    record->NextItemId = WrappingSub(record->NextItemId, 1);
    item->Id = formerId;
    if (const auto self = weak.lock()) self->OnChanged.Enqueue();
  });
}

InventoryStorageWrapper::UndoPtr InventoryStorageWrapper::Remove(int32_t id,
                                                                 bool willSlotBeRemovedByCaller) {
  UndoSink<ISharedModel> sink;
  Remove(id, willSlotBeRemovedByCaller, sink);
  UndoPtr undo = sink.Take();
  // Removing an unknown id saves nothing, so callers get the shared empty state rather than null
  // and can use it without a check.
  return undo ? undo : UndoState::EmptyShared();
}

// An unknown id changes nothing and queues no event. The item's own Id is left as it is, so the
// undo state can put the item back under the same key.
void InventoryStorageWrapper::Remove(int32_t id, bool willSlotBeRemovedByCaller,
                                     UndoSink<ISharedModel>& undo) {
  InventoryStorage& storage = *_storage;
  std::shared_ptr<InventoryItem> item;
  if (!storage.Items.TryGetValue(id, item)) return;
  // The first slot listed with the id, found before the item leaves.
  const int32_t found = willSlotBeRemovedByCaller ? -1 : storage.Lookup.PositionOfItem(storage, id);
  storage.Items.Remove(id);
  std::shared_ptr<InventorySlot> slot;
  size_t position = 0;
  if (!willSlotBeRemovedByCaller) {
    // With a known position the index can follow the erase. If no slot lists the item, the item
    // map alone has changed, which has no report of its own, so the index is reset.
    if (found >= 0) {
      position = static_cast<size_t>(found);
      slot = storage.Slots[position];
      storage.Slots.erase(storage.Slots.begin() + found);
      storage.Lookup.OnSlotErased(storage, position);
    } else {
      storage.Lookup.Reset();
    }
  } else {
    // The caller takes care of the slot, as Clear does, so no position can be reported here.
    storage.Lookup.Reset();
  }
  OnChanged.Enqueue();
  if (!undo.Records()) return;
  std::weak_ptr<InventoryStorageWrapper> weak =
      std::static_pointer_cast<InventoryStorageWrapper>(shared_from_this());
  // If the slot was left to the caller, `slot` is null and undo restores the item alone. Otherwise
  // the slot returns to its old position, or to the end if the list is now shorter: from position
  // 5 with 3 slots present, it goes in at 3.
  undo.Save([weak, record = _storage, slot, position, item, id](ISharedModel&) {
    if (const auto self = weak.lock()) self->OnChanged.Enqueue();
    if (slot) {
      auto& slots = record->Slots;
      slots.insert(slots.begin() + static_cast<std::ptrdiff_t>(std::min(position, slots.size())),
                   slot);
    }
    record->Items.Add(id, item);
    record->Lookup.Reset();
  });
}

InventoryStorageWrapper::UndoPtr InventoryStorageWrapper::Subtract(int32_t id, int32_t count) {
  return Subtract(_items.Required(id), count);
}

InventoryStorageWrapper::UndoPtr InventoryStorageWrapper::Subtract(
    const std::shared_ptr<InventoryItem>& item, int32_t count) {
  UndoSink<ISharedModel> sink;
  Subtract(item, count, sink);
  UndoPtr undo = sink.Take();
  return undo ? undo : UndoState::EmptyShared();
}

// The count is checked in full before the stack is touched. From a stack of 5, taking 3 leaves 2
// and the item stays; taking 5 leaves 0 and the item goes, unless units are reserved.
void InventoryStorageWrapper::Subtract(const std::shared_ptr<InventoryItem>& item, int32_t count,
                                       UndoSink<ISharedModel>& undo) {
  if (!item) throw base::ArgumentNullException("item");
  if (count == 0) return;
  // A negative count would make the stack grow in the subtraction below.
  if (count < 0)
    throw core::LogicException(kStorageInvalidAmount, "Invalid items amount: {0}.", count);
  StorableObjectInfo* const stack = item->StorableInfo.get();
  // A count of 1 passes for an item without a stack and stands for the item itself.
  if (!stack && count >= 2) {
    throw core::LogicException(kStorageInvalidAmount,
                               "Item is not stackable, but specified count was: {0}.", count);
  }
  if (stack && stack->Count < count) {
    throw core::LogicException(kStorageInvalidAmount,
                               "Invalid items amount. Specified: {0}, present: {1}.", count,
                               stack->Count);
  }
  if (stack) stack->Count -= count;
  // An emptied stack that still carries reservations keeps its slot for the units being made.
  const bool removes = (!stack || stack->Count < 1) && item->ReservedCount() == 0;
  // The removed item keeps its emptied stack, so the units need an undo state of their own, saved
  // ahead of the one Remove saves, in the order the changes were made.
  if (removes) {
    if (stack && undo.Records()) {
      undo.Save([stack = item->StorableInfo, count](ISharedModel&) { stack->Count += count; });
    }
    Remove(item->Id, false, undo);
  }
  OnChanged.Enqueue();
  if (!undo.Records()) return;
  std::weak_ptr<Wrapper> weak = weak_from_this();
  // No units are left to record here: a removed stack's count was saved above, and an item without
  // a stack has none. The state just queues the event again on undo.
  if (removes || !stack) {
    undo.Save([weak](ISharedModel&) {
      if (const auto self = weak.lock())
        static_cast<InventoryStorageWrapper&>(*self).OnChanged.Enqueue();
    });
    return;
  }
  // The stack's units and the event in one state, undone in the order of the two: the event
  // queued, then the units back.
  undo.Save([weak = std::move(weak), stack = item->StorableInfo, count](ISharedModel&) {
    if (const auto self = weak.lock())
      static_cast<InventoryStorageWrapper&>(*self).OnChanged.Enqueue();
    stack->Count += count;
  });
}

// The storage does not change until Apply runs the planned actions. `result` is filled from the
// plan before that, so it is already overwritten if Apply throws.
InventoryStorageWrapper::UndoPtr InventoryStorageWrapper::Put(InventoryItemTypeId typeId,
                                                              int32_t count, SlotTypeId to,
                                                              PutResult& result) {
  MovementSimulation simulation = AsSimulation();
  result = PutDistribution(typeId, count).Slots(to).Simulate(simulation, StaticService());
  return simulation.Apply();
}

// A shortfall is no error: the simulation's result is dropped and whatever was found is taken.
// Callers that need the full count have to ask CanWithdraw first.
InventoryStorageWrapper::UndoPtr InventoryStorageWrapper::Withdraw(InventoryItemTypeId typeId,
                                                                   int32_t count, SlotTypeId from) {
  MovementSimulation simulation = AsSimulation();
  (void)WithdrawDistribution(typeId, count).Slots(from).Simulate(simulation);
  return simulation.Apply();
}

InventoryStorageWrapper::UndoPtr InventoryStorageWrapper::MoveItemsTo(
    InventoryStorageWrapper& storage, bool withSameSlots) {
  const std::shared_ptr<InventoryStorageWrapperReadonly> self =
      std::static_pointer_cast<InventoryStorageWrapperReadonly>(shared_from_this());
  // The function holds this wrapper strongly for as long as it exists. SlotTypeAt throws for an
  // index outside the type's ranges, which fails the move and has its earlier steps undone.
  return MoveItemsTo(
      storage, [self](int32_t index) { return self->Type().SlotTypeAt(index); }, withSameSlots);
}

InventoryStorageWrapper::UndoPtr InventoryStorageWrapper::MoveItemsTo(
    InventoryStorageWrapper& storage, SlotTypeId slotType, bool withSameSlots) {
  return MoveItemsTo(
      storage, [slotType](int32_t) { return slotType; }, withSameSlots);
}

InventoryStorageWrapper::UndoPtr InventoryStorageWrapper::MoveItemsTo(
    InventoryStorageWrapper& storage, const SlotTypeOf& slotType, bool withSameSlots) {
  // Each outer call starts with an empty list; the recursive form adds a storage on entry and
  // takes it off on leaving.
  std::vector<const InventoryStorage*> walking;
  return MoveItemsTo(storage, slotType, withSameSlots, walking);
}

std::shared_ptr<InventoryStorageWrapper> InventoryStorageWrapper::LinkedStorage(
    const InventoryItem& item, const std::vector<const InventoryStorage*>& walking) const {
  // Null covers each case in which the item is moved or cleared as a plain one: no backpack, a
  // storage id that names nothing, or a storage already being walked.
  if (!item.EquipmentInfo || !item.EquipmentInfo->BackpackInfo) return nullptr;
  auto linked = StorageContainerOf(Model(), InventoryId())
                    .Storage(item.EquipmentInfo->BackpackInfo->StorageId);
  // A link back into a storage being walked is no link: the walk always ends.
  if (!linked ||
      std::find(walking.begin(), walking.end(), linked->Storage().get()) != walking.end()) {
    return nullptr;
  }
  return linked;
}

InventoryStorageWrapper::UndoPtr InventoryStorageWrapper::MoveItemsTo(
    InventoryStorageWrapper& storage, const SlotTypeOf& slotType, bool withSameSlots,
    std::vector<const InventoryStorage*>& walking) {
  walking.push_back(_storage.get());
  UndoPtr undo = UndoState::EmptyShared();
  try {
    // Walks a copy of the list, because Remove erases from the original and would upset the
    // iteration. The copied pointers also keep the slots alive.
    const std::vector<std::shared_ptr<InventorySlot>> slots = _storage->Slots;
    for (const auto& slot : slots) {
      if (!slot) continue;
      const std::shared_ptr<InventoryItem> item = _items.One(slot->ItemId);
      if (!item) continue;
      bool ownsStorage = false;
      if (const auto linked = LinkedStorage(*item, walking)) {
        // The content moves before the backpack itself, while the link can still be followed. It
        // goes without same-slot placement, so it takes free indexes of the wanted type.
        UndoState::SaveTo(linked->MoveItemsTo(storage, slotType, false, walking), undo);
        ownsStorage = true;
      }
      std::optional<int32_t> index;
      // If the item sits at index 4 here and 4 is free in the target, it goes to 4; if 4 is taken,
      // the target is asked for a free index of the wanted type.
      if (withSameSlots && !storage.Slots().One(slot->Index)) {
        index = slot->Index;
      } else {
        index = storage.Slots().FreeIndex(slotType(slot->Index));
      }
      if (!index) continue;  // no room: the item stays
      // Done once a slot for the item is certain, so a backpack that finds no room keeps its
      // linked storage.
      if (ownsStorage) {
        UndoState::SaveTo(StorageContainerOf(Model(), InventoryId()).RemoveStorageOf(*item), undo);
      }
      // Must come before Add, which gives the item a new id from the target's counter; afterwards
      // item->Id would no longer name the entry here.
      UndoState::SaveTo(Remove(item->Id), undo);
      UndoState::SaveTo(storage.Add(item, *index), undo);
    }
  } catch (...) {
    // The steps already made are taken back before the failure goes on.
    walking.pop_back();
    // A nested move that fails has undone its own steps before rethrowing, and its state never
    // reached this `undo`. Each level therefore takes back its own steps, from the innermost
    // outwards.
    undo->Undo(Model());
    throw;
  }
  walking.pop_back();
  return undo;
}

void InventoryStorageWrapper::Clear() {
  Clear([](const InventorySlot&) { return true; });
}

void InventoryStorageWrapper::Clear(SlotTypeId at) {
  const std::shared_ptr<InventoryStorageWrapperReadonly> self =
      std::static_pointer_cast<InventoryStorageWrapperReadonly>(shared_from_this());
  // The slot's type is judged against this storage's layout, so the predicate needs the wrapper as
  // well as the slot.
  Clear([self, at](const InventorySlot& slot) { return slot.IsOfType(at, *self); });
}

void InventoryStorageWrapper::Clear(const std::function<bool(const InventorySlot&)>& predicate) {
  std::vector<const InventoryStorage*> walking;
  Clear(predicate, walking);
}

// Works in two passes: matching slots leave the list first, then their items are removed, with
// linked storages emptied on the way. Items that no slot lists are not reached.
void InventoryStorageWrapper::Clear(const std::function<bool(const InventorySlot&)>& predicate,
                                    std::vector<const InventoryStorage*>& walking) {
  walking.push_back(_storage.get());
  std::vector<std::shared_ptr<InventorySlot>> taken;
  auto& slots = _storage->Slots;
  // Before the list changes: a predicate that fails leaves it partly walked.
  _storage->Lookup.Reset();
  for (auto it = slots.begin(); it != slots.end();) {
    // Null entries stay in the list, as there is no slot to hand to the predicate.
    if (*it && predicate(**it)) {
      taken.push_back(*it);
      it = slots.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& slot : taken) {
    const std::shared_ptr<InventoryItem> item = _items.One(slot->ItemId);
    // Covers a slot whose id names no item, and also two slots sharing an id: the first one
    // removes the item and the second finds nothing.
    if (!item) continue;
    if (const auto linked = LinkedStorage(*item, walking)) {
      // The linked storage is emptied, with any backpacks nested in it, before the container drops
      // it. The shared `walking` list keeps a circular link from recursing without end.
      linked->Clear([](const InventorySlot&) { return true; }, walking);
      (void)StorageContainerOf(Model(), InventoryId()).RemoveStorageOf(*item);
    }
    (void)Remove(item->Id, /*willSlotBeRemovedByCaller=*/true);
  }
  walking.pop_back();
}

std::shared_ptr<CompositeStorageWrapper> InventoryStorageWrapper::AsComposite() {
  auto composite = std::make_shared<CompositeStorageWrapper>();
  composite->With(std::static_pointer_cast<InventoryStorageWrapper>(shared_from_this()));
  return composite;
}

// Planned actions on this form can be applied to the storage, as Put and Withdraw do; the read
// view's form serves for asking.
MovementSimulation InventoryStorageWrapper::AsSimulation() {
  return MovementSimulation(std::static_pointer_cast<InventoryStorageWrapper>(shared_from_this()));
}

std::shared_ptr<CompositeStorageWrapper> InventoryStorageWrapperExtensions::With(
    const std::shared_ptr<InventoryStorageWrapper>& self,
    const std::shared_ptr<InventoryStorageWrapper>& other) {
  auto composite = std::make_shared<CompositeStorageWrapper>();
  composite->With(self).With(other);
  return composite;
}

std::shared_ptr<CompositeStorageWrapper> InventoryStorageWrapperExtensions::AsComposite(
    const std::vector<std::shared_ptr<InventoryStorageWrapper>>& storages) {
  auto composite = std::make_shared<CompositeStorageWrapper>();
  // An empty list gives a composite without storages, not null.
  for (const auto& storage : storages) composite->With(storage);
  return composite;
}

}  // namespace game
