#pragma once

// One item container (the player's, a scene's, the transports') with its storages: lookups by
// id, type, owning object and backpack link, the named storages and their composites, storage
// creation and removal with undo, and one step of wear. The player's form is SpInventoryWrapper.
//
// Ownership: the container is read through its owner at every call (the source given at
// construction), since a full update may replace the record; the source holds the owner. The
// storage wrappers are made on first use, cached by storage id as child wrappers, and disposed when
// their storage leaves (by RemoveStorage, by a merge) or when the container object they were made
// for is replaced.
//
// Threads: the model's thread, under the model's edit guard for changes; readers under the read
// guard may make a storage wrapper at once, hence the lock of the cache. HeldStorage finds a
// wrapper the cache holds without the lock, through a table by storage id that the cache's
// writers keep. OnChanged is queued.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"

namespace game {

class CompositeStorageWrapper;
class ICompositeStorageWrapperReadonly;
class IGameplayModelReadonly;
class InventoryStorageWrapperReadonly;
class ISharedModel;
class InventoryStorageWrapper;
template <class TModel>
class IUndoState;
struct InventoryItem;
struct SceneObject;

// Where a container wrapper reads its container: a field of an owner record that the source
// holds, read by a plain function at every call (no container without an owner or a reader).
class InventoryContainerSource {
 public:
  // The owner's field; the empty pointer when the owner holds no container.
  using Reader = const std::shared_ptr<InventoryContainer>& (*)(const void* owner);

  InventoryContainerSource() = default;
  InventoryContainerSource(std::shared_ptr<const void> owner, Reader read)
      : _owner(std::move(owner)), _read(read) {}

  // The container as the owner holds it now, without a copy: valid until the owner's record
  // changes.
  const std::shared_ptr<InventoryContainer>& operator()() const noexcept;

 private:
  std::shared_ptr<const void> _owner;
  Reader _read = nullptr;
};

// What readers see of a container: the same lookups as the class, giving the storages' read
// views.
class IInventoryWrapperReadonly {
 public:
  using ReadonlyStoragePtr = std::shared_ptr<const InventoryStorageWrapperReadonly>;
  using ReadonlyCompositePtr = std::shared_ptr<ICompositeStorageWrapperReadonly>;

  virtual ~IInventoryWrapperReadonly() = default;

  // The container's id; InvalidOperationException for a wrapper without a container.
  virtual int32_t Id() const = 0;
  // The container changed ("InventoryWrapper.OnChanged"); subscribed through the read face.
  virtual core::IEvent<IGameplayModelReadonly>& OnChanged() const = 0;

  ReadonlyStoragePtr Storage(int32_t id) const { return StorageImpl(id); }
  ReadonlyStoragePtr Storage(StorageTypeId typeId) const { return StorageImpl(typeId); }
  ReadonlyStoragePtr Storage(const SceneObject* so) const { return StorageImpl(so); }
  ReadonlyStoragePtr Storage(const InventoryItem* item) const { return StorageImpl(item); }
  ReadonlyStoragePtr RequiredStorage(int32_t id) const { return RequiredStorageImpl(id); }
  ReadonlyStoragePtr RequiredStorage(StorageTypeId typeId) const {
    return RequiredStorageImpl(typeId);
  }
  ReadonlyStoragePtr RequiredStorage(const SceneObject* so) const {
    return RequiredStorageImpl(so);
  }
  ReadonlyStoragePtr Pockets() const { return StorageImpl(StorageTypeId::Pockets); }
  ReadonlyStoragePtr Equipment() const { return StorageImpl(StorageTypeId::Equipment); }
  ReadonlyStoragePtr Furniture() const { return StorageImpl(StorageTypeId::Furniture); }
  ReadonlyStoragePtr Workshop() const { return StorageImpl(StorageTypeId::Workshop); }
  ReadonlyStoragePtr Backpack() const { return BackpackImpl(); }
  ReadonlyCompositePtr PocketsWithBackpack() const { return PocketsWithBackpackImpl(); }
  ReadonlyCompositePtr PocketsWithBackpackAndEquipment() const {
    return PocketsWithBackpackAndEquipmentImpl();
  }
  std::vector<ReadonlyStoragePtr> Storages() const { return StoragesImpl(); }

 protected:
  virtual ReadonlyStoragePtr StorageImpl(int32_t id) const = 0;
  virtual ReadonlyStoragePtr StorageImpl(StorageTypeId typeId) const = 0;
  virtual ReadonlyStoragePtr StorageImpl(const SceneObject* so) const = 0;
  virtual ReadonlyStoragePtr StorageImpl(const InventoryItem* item) const = 0;
  virtual ReadonlyStoragePtr RequiredStorageImpl(int32_t id) const = 0;
  virtual ReadonlyStoragePtr RequiredStorageImpl(StorageTypeId typeId) const = 0;
  virtual ReadonlyStoragePtr RequiredStorageImpl(const SceneObject* so) const = 0;
  virtual ReadonlyStoragePtr BackpackImpl() const = 0;
  virtual ReadonlyCompositePtr PocketsWithBackpackImpl() const = 0;
  virtual ReadonlyCompositePtr PocketsWithBackpackAndEquipmentImpl() const = 0;
  virtual std::vector<ReadonlyStoragePtr> StoragesImpl() const = 0;
};

class InventoryWrapper : public GameplayWrapper<ISharedModel>,
                         public virtual IInventoryWrapperReadonly {
 public:
  using ContainerSource = InventoryContainerSource;
  using StoragePtr = std::shared_ptr<InventoryStorageWrapper>;
  using UndoPtr = std::shared_ptr<const IUndoState<ISharedModel>>;

  ~InventoryWrapper() override;

  // The container changed ("InventoryWrapper.OnChanged").
  core::Event<IGameplayModelReadonly>& OnChanged() const noexcept override { return *_onChanged; }

  // The current container; absent when the owner holds none.
  std::shared_ptr<InventoryContainer> Inventory() const { return CurrentInventory(); }
  // The same as the owner holds it, without a copy: valid until the owner's record changes.
  const std::shared_ptr<InventoryContainer>& CurrentInventory() const noexcept {
    return _record ? _record : _source();
  }
  int32_t Id() const override;

  // The storage wrapper for the storage id; of the first storage of the type, in the container's
  // order; of the object's storage part; of a backpack item's link. Null when there is none.
  StoragePtr Storage(int32_t id) const;
  StoragePtr Storage(StorageTypeId typeId) const;
  StoragePtr Storage(const SceneObject* so) const;
  StoragePtr Storage(const InventoryItem* item) const;
  // The lookups, or LogicException of code 0: "Storage with id '{0}' was not found.", "Storage of
  // type '{0}' was not found.", "Storage for object '{0}' was not found." (the object's type id).
  StoragePtr RequiredStorage(int32_t id) const;
  StoragePtr RequiredStorage(StorageTypeId typeId) const;
  StoragePtr RequiredStorage(const SceneObject* so) const;
  // The wrapper Storage(id) answers, as this container wrapper keeps it, without taking a share:
  // valid until the storage leaves, the container record is replaced or the wrapper is disposed.
  InventoryStorageWrapper* HeldStorage(int32_t id) const;

  StoragePtr Pockets() const { return Storage(StorageTypeId::Pockets); }
  StoragePtr Equipment() const { return Storage(StorageTypeId::Equipment); }
  StoragePtr Furniture() const { return Storage(StorageTypeId::Furniture); }
  StoragePtr Workshop() const { return Storage(StorageTypeId::Workshop); }
  // The storage linked by the item in the first occupied Backpack slot of the equipment; null
  // without such an item or link.
  StoragePtr Backpack() const;
  // New composites: the pockets, then the backpack when present; and the equipment after them.
  std::shared_ptr<CompositeStorageWrapper> PocketsWithBackpack() const;
  std::shared_ptr<CompositeStorageWrapper> PocketsWithBackpackAndEquipment() const;
  // The wrappers of all storages, in the container's order.
  std::vector<StoragePtr> Storages() const;

  // A new empty storage of the type under the container's NextStorageId (which grows), and its
  // wrapper. The undo form adds its undo to `undo`, run before what `undo` held. A counter that
  // names a held storage fails with InvalidOperationException before any change.
  InventoryStorageWrapper& NewStorage(StorageTypeId typeId);
  InventoryStorageWrapper& NewStorage(StorageTypeId typeId, UndoPtr& undo);
  // Removes the storage with its items; null when the container has no such storage. The undo
  // puts the same storage back under the same id; the counter is not touched.
  UndoPtr RemoveStorage(int32_t id);
  // Removes a backpack item's storage and clears its link; the empty undo state when the item
  // links none. The undo restores the link, then the storage.
  UndoPtr RemoveStorageOf(InventoryItem& item);
  // Disposes and forgets the cached wrapper of the storage id; the data is untouched.
  void RemoveStorageWrapper(int32_t id);
  // One step of wear: the durability (when it has one) loses the type's DurabilityDelta; a broken
  // item leaves the storage, with its backpack storage, and an ItemDestroyedNotification is
  // queued at the player's normalization time (not undone).
  UndoPtr ReduceDurability(InventoryStorageWrapper& storage,
                           const std::shared_ptr<InventoryItem>& item);

 protected:
  InventoryWrapper(ISharedModel& model, ContainerSource source);
  // Over one container record, for owners that make a new wrapper when their record changes.
  InventoryWrapper(ISharedModel& model, std::shared_ptr<InventoryContainer> inventory);

  // Disposes the storage wrappers; subclasses call the base.
  void ReleaseManaged() override;

  ReadonlyStoragePtr StorageImpl(int32_t id) const override;
  ReadonlyStoragePtr StorageImpl(StorageTypeId typeId) const override;
  ReadonlyStoragePtr RequiredStorageImpl(int32_t id) const override;
  ReadonlyStoragePtr RequiredStorageImpl(StorageTypeId typeId) const override;
  ReadonlyStoragePtr StorageImpl(const SceneObject* so) const override;
  ReadonlyStoragePtr StorageImpl(const InventoryItem* item) const override;
  ReadonlyStoragePtr RequiredStorageImpl(const SceneObject* so) const override;
  ReadonlyStoragePtr BackpackImpl() const override;
  ReadonlyCompositePtr PocketsWithBackpackImpl() const override;
  ReadonlyCompositePtr PocketsWithBackpackAndEquipmentImpl() const override;
  std::vector<ReadonlyStoragePtr> StoragesImpl() const override;

 private:
  // The current container; InvalidOperationException when there is none.
  std::shared_ptr<InventoryContainer> RequiredInventory() const;
  // The cached wrapper, or a new one over the container's storage; null without that storage.
  StoragePtr WrapStorage(const std::shared_ptr<InventoryContainer>& container, int32_t id) const;
  // The same under _wrappersMutex, as the cache holds it (a non-null container).
  const StoragePtr* WrapStorageLocked(const std::shared_ptr<InventoryContainer>& container,
                                      int32_t id) const;
  // Drops every cached wrapper when the container object differs from the one they were made
  // for. Under _wrappersMutex.
  void FollowContainerLocked(const std::shared_ptr<InventoryContainer>& container) const;
  void DropWrapperLocked(int32_t id) const;
  // The cache's entry of the id changed to `wrapper` (null: none). Under _wrappersMutex.
  void NoteHeldLocked(int32_t id, InventoryStorageWrapper* wrapper) const;

  // Per storage id from 0, the wrapper the cache holds for it, or null.
  struct HeldTable;

  const ContainerSource _source;
  // The record of the second constructor, read in place of the source's.
  const std::shared_ptr<InventoryContainer> _record;
  // Made in the constructor's unit: the player's wrappers include this header without the model.
  const std::unique_ptr<core::Event<IGameplayModelReadonly>> _onChanged;
  mutable std::mutex _wrappersMutex;  // guards _wrappedFor, _wrappedStorages and the child list
  mutable std::weak_ptr<InventoryContainer> _wrappedFor;
  mutable base::Dictionary<int32_t, StoragePtr> _wrappedStorages;  // by storage id
  // The current table, read without the lock. A grown table replaces it; the former ones are
  // kept, as a reader may still be reading one, until the wrapper goes.
  mutable std::atomic<const HeldTable*> _held{nullptr};
  mutable std::vector<std::unique_ptr<HeldTable>> _heldTables;  // under _wrappersMutex
};

}  // namespace game
