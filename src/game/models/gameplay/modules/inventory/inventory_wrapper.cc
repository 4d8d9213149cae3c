/*
 * Serves storage wrappers over one inventory container and carries out storage creation, removal
 * and item wear with matching undo states. A lookup first reads the current container, resolves a
 * type, scene object or item link to a storage id, then passes through a cache that makes the
 * wrapper on demand or drops a stale one. The cache dictionary, the container it was filled from,
 * the child list and the id table change together under one mutex, while HeldStorage first tries
 * the table without it. Changes go to the container record before the cached wrapper is touched,
 * and the queued change event follows.
 */
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"

#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/collectors/item_destroyed_notification.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/user_wrapper.h"

namespace game {

// A fixed-size array of atomic slots indexed directly by storage id. Atomics can be neither copied
// nor moved, so a table cannot grow in place; NoteHeldLocked builds a larger one and publishes it
// instead.
struct InventoryWrapper::HeldTable {
  // Ids from this bound on are found under the lock only.
  static constexpr int32_t kMaxIds = 1024;

  // Every slot starts as null, which readers take as "not held" and answer through the locked
  // path.
  explicit HeldTable(size_t size) : entries(size) {}

  std::vector<std::atomic<InventoryStorageWrapper*>> entries;
};

// Returns a reference, so the no-container case needs an object that outlives the call; the static
// empty pointer provides it.
const std::shared_ptr<InventoryContainer>& InventoryContainerSource::operator()() const noexcept {
  static const std::shared_ptr<InventoryContainer> kNone;
  return _read && _owner ? _read(_owner.get()) : kNone;
}

// `_record` stays null here, which makes CurrentInventory ask the source on every call and so see
// a container the owner has swapped in.
InventoryWrapper::InventoryWrapper(ISharedModel& model, ContainerSource source)
    : GameplayWrapper(model),
      _source(std::move(source)),
      _onChanged(
          std::make_unique<core::Event<IGameplayModelReadonly>>("InventoryWrapper.OnChanged")) {}

// A non-null record takes precedence over the source for the wrapper's whole life. With a null
// one, the default source answers with the empty pointer, so lookups find nothing and Id throws.
InventoryWrapper::InventoryWrapper(ISharedModel& model,
                                   std::shared_ptr<InventoryContainer> inventory)
    : GameplayWrapper(model),
      _record(std::move(inventory)),
      _onChanged(
          std::make_unique<core::Event<IGameplayModelReadonly>>("InventoryWrapper.OnChanged")) {}

InventoryWrapper::~InventoryWrapper() = default;

void InventoryWrapper::ReleaseManaged() {
  // The children, the storage wrappers among them, are disposed by the base after this.
  {
    std::lock_guard lock(_wrappersMutex);
    // The wrappers are only forgotten here, not disposed one by one as in DropWrapperLocked,
    // because they are still in the child list that the base goes through.
    _wrappedStorages.Clear();
    _wrappedFor.reset();
    // The last table is the one `_held` points to, so clearing its slots stops later table
    // look-ups from reaching wrappers that are about to be disposed.
    if (!_heldTables.empty()) {
      for (std::atomic<InventoryStorageWrapper*>& entry : _heldTables.back()->entries) {
        entry.store(nullptr, std::memory_order_release);
      }
    }
  }
  // Called after the lock's scope has ended, so the children are not disposed while the
  // non-recursive mutex is held.
  GameplayWrapper::ReleaseManaged();
}

int32_t InventoryWrapper::Id() const {
  const std::shared_ptr<InventoryContainer>& container = CurrentInventory();
  if (!container) throw base::InvalidOperationException("The inventory wrapper has no container.");
  return container->Id;
}

std::shared_ptr<InventoryContainer> InventoryWrapper::RequiredInventory() const {
  std::shared_ptr<InventoryContainer> container = Inventory();
  if (!container) throw base::InvalidOperationException("The inventory wrapper has no container.");
  return container;
}

// Identity is decided by shared ownership, not by contents: a replaced container with equal ids
// and storages still empties the cache, since the old wrappers were built over the former object.
void InventoryWrapper::FollowContainerLocked(
    const std::shared_ptr<InventoryContainer>& container) const {
  // The same container, found without taking a share of the followed one: the caller holds
  // the container, so a followed one of the same owner is alive (and a container is never held
  // through another object's owner).
  if (container ? !_wrappedFor.owner_before(container) && !container.owner_before(_wrappedFor)
                : _wrappedFor.expired()) {
    return;
  }
  // The ids are copied first because DropWrapperLocked removes entries from the dictionary, which
  // must not happen while its keys are being walked.
  const std::vector<int32_t> ids(_wrappedStorages.Keys().begin(), _wrappedStorages.Keys().end());
  for (const int32_t id : ids) DropWrapperLocked(id);
  _wrappedFor = container;
}

// Ids outside 0 to 1023 are left out of the table; their wrappers live in the dictionary alone.
// With no table yet, id 40 takes the size from 16 through 32 to 64, and id 1023 ends at exactly
// 1024 slots.
void InventoryWrapper::NoteHeldLocked(int32_t id, InventoryStorageWrapper* wrapper) const {
  if (id < 0 || id >= HeldTable::kMaxIds) return;
  const auto at = static_cast<size_t>(id);
  const HeldTable* table = _held.load(std::memory_order_relaxed);
  if (!table || at >= table->entries.size()) {
    // Clearing an id that no slot covers needs no work, so a drop never allocates a table.
    if (!wrapper) return;
    // Grown to cover the id, the entries copied before the table is published.
    size_t size = table ? table->entries.size() : 16;
    while (size <= at) size *= 2;
    auto grown = std::make_unique<HeldTable>(size);
    if (table) {
      for (size_t i = 0; i < table->entries.size(); ++i) {
        // Relaxed order is enough for the copy: other writers are kept out by the mutex, and
        // readers cannot see the new table until the release store below.
        grown->entries[i].store(table->entries[i].load(std::memory_order_relaxed),
                                std::memory_order_relaxed);
      }
    }
    _heldTables.push_back(std::move(grown));
    table = _heldTables.back().get();
    _held.store(table, std::memory_order_release);
  }
  // Written through `_heldTables` because `table` points to const; both name the same newest
  // table. The release store pairs with the acquire load in HeldStorage, so a reader that sees the
  // pointer also sees the constructed wrapper.
  _heldTables.back()->entries[at].store(wrapper, std::memory_order_release);
}

// Does nothing for an id without a cached wrapper, so callers need not check first.
void InventoryWrapper::DropWrapperLocked(int32_t id) const {
  // This local share keeps the wrapper alive after the dictionary gives up its own, through the
  // detach and Dispose below.
  StoragePtr wrapper;
  if (!_wrappedStorages.TryGetValue(id, wrapper)) return;
  // The slot is cleared before the wrapper is disposed, so a look-up that loads the slot
  // afterwards finds null and takes the lock.
  NoteHeldLocked(id, nullptr);
  _wrappedStorages.Remove(id);
  if (!wrapper) return;
  // Detached from the child list so that the base does not meet it again on release. The cast is
  // needed because const lookups also drop wrappers.
  const_cast<InventoryWrapper*>(this)->Remove(*wrapper);
  wrapper->Dispose();
}

// The result points into the dictionary, so it holds only until the cache next changes; callers
// copy it or take the raw pointer while still under the lock.
const InventoryWrapper::StoragePtr* InventoryWrapper::WrapStorageLocked(
    const std::shared_ptr<InventoryContainer>& container, int32_t id) const {
  FollowContainerLocked(container);
  const auto record = container->Storages.find(id);
  if (record == container->Storages.end() || !record->second) {
    // The container no longer has a record under this id, so a wrapper left from an earlier one is
    // dropped as well.
    DropWrapperLocked(id);
    return nullptr;
  }
  const std::shared_ptr<InventoryStorage>& storage = record->second;
  // An equal id is not enough: the wrapper must be over the very same storage object. If a merge
  // put a new record under id 5, the wrapper of the old record 5 fails this test and is remade.
  if (const auto held = _wrappedStorages.find(id);
      held != _wrappedStorages.end() && held->second->Storage() == storage) {
    return &held->second;
  }
  // A wrapper made for a record the container no longer holds is dropped.
  DropWrapperLocked(id);
  // The new wrapper is registered twice, as a child for disposal and in the dictionary for lookup.
  // DropWrapperLocked has to undo both.
  _wrappedStorages.Add(id,
                       const_cast<InventoryWrapper*>(this)->Add(
                           std::make_shared<InventoryStorageWrapper>(container, storage, Model())));
  const StoragePtr* made = &_wrappedStorages.find(id)->second;
  NoteHeldLocked(id, made->get());
  return made;
}

InventoryWrapper::StoragePtr InventoryWrapper::WrapStorage(
    const std::shared_ptr<InventoryContainer>& container, int32_t id) const {
  if (!container) return nullptr;
  std::lock_guard lock(_wrappersMutex);
  const StoragePtr* wrapper = WrapStorageLocked(container, id);
  // The shared pointer is copied before the lock is released, so the caller's share survives a
  // later drop from the cache.
  return wrapper ? *wrapper : nullptr;
}

// Tries the table first and falls back to the mutex for ids outside it, empty slots and wrappers
// that no longer match. The fallback also creates or drops wrappers, so the first call for an id
// takes the lock and later ones usually do not.
InventoryStorageWrapper* InventoryWrapper::HeldStorage(int32_t id) const {
  const std::shared_ptr<InventoryContainer>& container = CurrentInventory();
  if (!container) return nullptr;
  // The held wrapper answers as the locked look-up does while it was made for this container
  // object (every held wrapper was, when it is the followed one) and the container still holds
  // its record under the id.
  if (const HeldTable* table = _held.load(std::memory_order_acquire);
      table && id >= 0 && static_cast<size_t>(id) < table->entries.size()) {
    InventoryStorageWrapper* const held =
        table->entries[static_cast<size_t>(id)].load(std::memory_order_acquire);
    if (held && held->Inventory().get() == container.get()) {
      const auto record = container->Storages.find(id);
      // Catches a record replaced under the same id within an unchanged container, which the
      // container comparison alone would miss.
      if (record != container->Storages.end() && record->second &&
          record->second == held->Storage()) {
        return held;
      }
    }
  }
  std::lock_guard lock(_wrappersMutex);
  const StoragePtr* wrapper = WrapStorageLocked(container, id);
  return wrapper ? wrapper->get() : nullptr;
}

// The Impl overrides serve the read interface: each calls the lookup of the same name here and
// lets the shared pointer convert to its read view, so both faces share one cache.
InventoryWrapper::ReadonlyStoragePtr InventoryWrapper::StorageImpl(int32_t id) const {
  return Storage(id);
}

InventoryWrapper::ReadonlyStoragePtr InventoryWrapper::StorageImpl(StorageTypeId typeId) const {
  return Storage(typeId);
}

InventoryWrapper::ReadonlyStoragePtr InventoryWrapper::RequiredStorageImpl(int32_t id) const {
  return RequiredStorage(id);
}

InventoryWrapper::ReadonlyStoragePtr InventoryWrapper::RequiredStorageImpl(
    StorageTypeId typeId) const {
  return RequiredStorage(typeId);
}

InventoryWrapper::ReadonlyStoragePtr InventoryWrapper::BackpackImpl() const { return Backpack(); }

InventoryWrapper::ReadonlyStoragePtr InventoryWrapper::StorageImpl(const SceneObject* so) const {
  return Storage(so);
}

InventoryWrapper::ReadonlyStoragePtr InventoryWrapper::StorageImpl(
    const InventoryItem* item) const {
  return Storage(item);
}

InventoryWrapper::ReadonlyStoragePtr InventoryWrapper::RequiredStorageImpl(
    const SceneObject* so) const {
  return RequiredStorage(so);
}

InventoryWrapper::ReadonlyCompositePtr InventoryWrapper::PocketsWithBackpackImpl() const {
  return PocketsWithBackpack();
}

InventoryWrapper::ReadonlyCompositePtr InventoryWrapper::PocketsWithBackpackAndEquipmentImpl()
    const {
  return PocketsWithBackpackAndEquipment();
}

std::vector<InventoryWrapper::ReadonlyStoragePtr> InventoryWrapper::StoragesImpl() const {
  const std::vector<StoragePtr> storages = Storages();
  // A vector of one pointer type does not convert to a vector of another, so the elements are
  // converted one at a time through the iterator range.
  return std::vector<ReadonlyStoragePtr>(storages.begin(), storages.end());
}

InventoryWrapper::StoragePtr InventoryWrapper::Storage(int32_t id) const {
  return WrapStorage(CurrentInventory(), id);
}

InventoryWrapper::StoragePtr InventoryWrapper::Storage(StorageTypeId typeId) const {
  const std::shared_ptr<InventoryContainer>& container = CurrentInventory();
  if (!container) return nullptr;
  for (const auto& [id, storage] : container->Storages) {
    // Returns at the first match, so later storages of the same type are reachable only by id.
    // Null records are skipped.
    if (storage && storage->TypeId == typeId) return WrapStorage(container, id);
  }
  return nullptr;
}

// A null object or one without a storage part gives null, as does a link to an id the container
// does not hold.
InventoryWrapper::StoragePtr InventoryWrapper::Storage(const SceneObject* so) const {
  if (!so || !so->StorageInfo) return nullptr;
  return Storage(so->StorageInfo->StorageId);
}

InventoryWrapper::StoragePtr InventoryWrapper::Storage(const InventoryItem* item) const {
  if (!item || !item->EquipmentInfo || !item->EquipmentInfo->BackpackInfo) return nullptr;
  return Storage(item->EquipmentInfo->BackpackInfo->StorageId);
}

InventoryWrapper::StoragePtr InventoryWrapper::RequiredStorage(int32_t id) const {
  StoragePtr storage = Storage(id);
  if (!storage) throw core::LogicException("Storage with id '{0}' was not found.", id);
  return storage;
}

InventoryWrapper::StoragePtr InventoryWrapper::RequiredStorage(StorageTypeId typeId) const {
  StoragePtr storage = Storage(typeId);
  if (!storage) throw core::LogicException("Storage of type '{0}' was not found.", typeId);
  return storage;
}

InventoryWrapper::StoragePtr InventoryWrapper::RequiredStorage(const SceneObject* so) const {
  StoragePtr storage = Storage(so);
  if (!storage) {
    // A null object is accepted and leaves the name between the quotes empty.
    throw core::LogicException("Storage for object '" +
                               (so ? ToString(so->TypeId) : std::string()) + "' was not found.");
  }
  return storage;
}

InventoryWrapper::StoragePtr InventoryWrapper::Backpack() const {
  const StoragePtr equipment = Equipment();
  if (!equipment) return nullptr;
  const std::shared_ptr<InventoryItem> item = equipment->Items().OneAt(SlotTypeId::Backpack);
  // The item may be null when the slot is empty; the item overload of Storage answers null for
  // that and for an item without a backpack link.
  return Storage(item.get());
}

std::shared_ptr<CompositeStorageWrapper> InventoryWrapper::PocketsWithBackpack() const {
  auto composite = std::make_shared<CompositeStorageWrapper>();
  // As Pockets() and Backpack(), over one read of the container: the first pockets and the first
  // equipment in its order, and the storage the equipment's backpack links.
  const std::shared_ptr<InventoryContainer>& container = CurrentInventory();
  if (!container) return composite;
  int32_t pocketsId = 0;
  int32_t equipmentId = 0;
  // Separate flags record what was found, because an id of 0 could not be told apart from the
  // initial value.
  bool pockets = false;
  bool equipment = false;
  for (const auto& [id, storage] : container->Storages) {
    if (!storage) continue;
    if (!pockets && storage->TypeId == StorageTypeId::Pockets) {
      pockets = true;
      pocketsId = id;
    } else if (!equipment && storage->TypeId == StorageTypeId::Equipment) {
      equipment = true;
      equipmentId = id;
    }
    if (pockets && equipment) break;
  }
  composite->With(pockets ? WrapStorage(container, pocketsId) : nullptr);
  StoragePtr backpack;
  if (const StoragePtr worn = equipment ? WrapStorage(container, equipmentId) : nullptr) {
    const std::shared_ptr<InventoryItem> item = worn->Items().OneAt(SlotTypeId::Backpack);
    if (item && item->EquipmentInfo && item->EquipmentInfo->BackpackInfo) {
      // The link is only an id, so a backpack whose storage is absent from the container also ends
      // as null here.
      backpack = WrapStorage(container, item->EquipmentInfo->BackpackInfo->StorageId);
    }
  }
  composite->With(backpack);
  return composite;
}

std::shared_ptr<CompositeStorageWrapper> InventoryWrapper::PocketsWithBackpackAndEquipment() const {
  auto composite = PocketsWithBackpack();
  composite->With(Equipment());
  return composite;
}

std::vector<InventoryWrapper::StoragePtr> InventoryWrapper::Storages() const {
  std::vector<StoragePtr> storages;
  // Takes its own share, unlike the single lookups, so the container stays alive for the whole
  // walk and while wrappers are being made.
  const std::shared_ptr<InventoryContainer> container = Inventory();
  if (!container) return storages;
  for (const auto& [id, storage] : container->Storages) {
    // Null records yield no wrapper and are left out, so the result can be shorter than the
    // container's storage list.
    if (StoragePtr wrapper = WrapStorage(container, id)) storages.push_back(std::move(wrapper));
  }
  return storages;
}

InventoryStorageWrapper& InventoryWrapper::NewStorage(StorageTypeId typeId) {
  // Receives the undo state and is discarded on return, so a storage made through this overload
  // cannot be rolled back by the caller.
  UndoPtr dropped = UndoState::EmptyShared();
  return NewStorage(typeId, dropped);
}

InventoryStorageWrapper& InventoryWrapper::NewStorage(StorageTypeId typeId, UndoPtr& undo) {
  const std::shared_ptr<InventoryContainer> container = RequiredInventory();
  const std::shared_ptr<InventoryStorage> storage = container->NewStorage(typeId);
  const int32_t id = storage->Id;
  OnChanged().Enqueue();
  // The undo state may outlive this wrapper, so it holds the wrapper weakly. The container is held
  // by share, so the data is rolled back even when the wrapper has gone.
  std::weak_ptr<InventoryWrapper> weak =
      std::static_pointer_cast<InventoryWrapper>(shared_from_this());
  UndoState::SaveTo(UndoState::Shared([weak, container, id](ISharedModel&) {
                      // Steps the counter back by one instead of restoring a saved value. If the
                      // storage took id 7 and left the counter at 8, the undo returns it to 7 and
                      // removes storage 7. This relies on later creations being undone first.
                      container->NextStorageId = WrappingSub(container->NextStorageId, 1);
                      container->Storages.Remove(id);
                      if (const auto self = weak.lock()) {
                        // The cached wrapper goes with the record, otherwise the cache would keep
                        // one for a storage that no longer exists.
                        self->RemoveStorageWrapper(id);
                        self->OnChanged().Enqueue();
                      }
                    }),
                    undo);
  // The cache keeps its own share, so the reference stays valid after the temporary pointer is
  // gone, until the wrapper is dropped.
  return *WrapStorage(container, id);
}

InventoryWrapper::UndoPtr InventoryWrapper::RemoveStorage(int32_t id) {
  const std::shared_ptr<InventoryContainer> container = Inventory();
  std::shared_ptr<InventoryStorage> storage;
  if (!container || !container->Storages.TryGetValue(id, storage)) return nullptr;
  container->Storages.Remove(id);
  // The record is already gone at this point, so a lookup after the drop cannot make a fresh
  // wrapper for it.
  RemoveStorageWrapper(id);
  OnChanged().Enqueue();
  std::weak_ptr<InventoryWrapper> weak =
      std::static_pointer_cast<InventoryWrapper>(shared_from_this());
  return UndoState::Shared([weak, container, storage, id](ISharedModel&) {
    // Only the data comes back. The old wrapper was disposed, and the next lookup makes a new one
    // over the restored storage.
    container->Storages.Add(id, storage);
    if (const auto self = weak.lock()) self->OnChanged().Enqueue();
  });
}

InventoryWrapper::UndoPtr InventoryWrapper::RemoveStorageOf(InventoryItem& item) {
  const std::shared_ptr<EquipmentObjectInfo> equipment = item.EquipmentInfo;
  if (!equipment || !equipment->BackpackInfo) return UndoState::EmptyShared();
  // Keeps the link record alive after the item lets go of it, so the undo can put back the same
  // object.
  const std::shared_ptr<BackpackObjectInfo> link = equipment->BackpackInfo;
  UndoPtr undo = RemoveStorage(link->StorageId);
  // A link to a storage that is not there is still cleared; the null result becomes an empty state
  // so that the link's undo can be combined with it.
  if (!undo) undo = UndoState::EmptyShared();
  equipment->BackpackInfo.reset();
  return UndoState::With(undo, UndoState::Shared([equipment, link](ISharedModel&) {
                           equipment->BackpackInfo = link;
                         }));
}

// Takes the mutex itself, so it must not be called from code that already holds it; such code uses
// DropWrapperLocked.
void InventoryWrapper::RemoveStorageWrapper(int32_t id) {
  std::lock_guard lock(_wrappersMutex);
  DropWrapperLocked(id);
}

InventoryWrapper::UndoPtr InventoryWrapper::ReduceDurability(
    InventoryStorageWrapper& storage, const std::shared_ptr<InventoryItem>& item) {
  if (!item) throw base::ArgumentNullException("item");
  const auto type = RequiredType(item->TypeId, storage.StaticService());
  // A type without equipment data wears by 0, but the broken check below still runs.
  const int32_t delta = type->EquipmentInfo ? type->EquipmentInfo->DurabilityDelta : 0;
  UndoPtr undo = UndoState::EmptyShared();
  const std::shared_ptr<EquipmentObjectInfo> equipment = item->EquipmentInfo;
  if (equipment && equipment->Durability) {
    equipment->Durability = WrappingSub(*equipment->Durability, delta);
    undo = UndoState::Shared([equipment, delta](ISharedModel&) {
      // Adds the step back instead of restoring the former value: 10 with a delta of 3 goes to 7,
      // and the undo returns it to 10. Wrapping arithmetic keeps the two exact inverses even at
      // the integer limits.
      if (equipment->Durability) equipment->Durability = WrappingAdd(*equipment->Durability, delta);
    });
  }
  if (!item->IsBroken()) return undo;
  // The backpack storage is removed while the item is still in its storage. Undo runs the other
  // way: the item returns, then its link and backpack storage, then the durability.
  UndoState::SaveTo(RemoveStorageOf(*item), undo);
  UndoState::SaveTo(storage.Remove(item->Id), undo);
  // Without a notification wrapper the item is still removed, just without a message. Without a
  // normalization wrapper the message is queued with no explicit time.
  if (IGameNotificationWrapper* notifications = Model().User().Notifications()) {
    auto destroyed = std::make_shared<ItemDestroyedNotification>(item->TypeId);
    if (const IUserNormalizationWrapperReadonly* normalization = Model().User().Normalization()) {
      notifications->Enqueue(std::move(destroyed), normalization->Time());
    } else {
      notifications->Enqueue(std::move(destroyed));
    }
  }
  return undo;
}

}  // namespace game
