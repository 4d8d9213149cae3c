#pragma once

// The address of an item move (a source and a target slot, each by container, storage and
// index), and its two ends resolved against the model. A slice reads the model at the moment it
// is made: build a fresh one after the state changed. While a MoveRouteSlicesScope is open, the
// route's ends are resolved once and copied for every later request, or, while a move is carried
// out, their containers are found once.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"

namespace core {
class LogicException;
}  // namespace core

namespace game {

class IInventoryWrapperReadonly;
class ISharedModel;
class ISharedModelReadonly;
struct InventoryContainer;
class IStaticDataService;
class IUserWrapperReadonly;
class InventoryStorageWrapper;
class InventoryStorageWrapperReadonly;
class InventoryWrapper;
class MoveRouteSlice;
class MoveRouteSliceReadonly;
class MoveRouteSlicesScope;
struct SceneObject;

struct MoveRoute {
  int32_t FromInventoryId = 0;
  int32_t FromStorageId = 0;
  int32_t FromIndex = 0;
  int32_t ToInventoryId = 0;
  int32_t ToStorageId = 0;
  int32_t ToIndex = 0;

  MoveRoute() = default;
  MoveRoute(int32_t fromInventoryId, int32_t fromStorageId, int32_t fromIndex,
            int32_t toInventoryId, int32_t toStorageId, int32_t toIndex)
      : FromInventoryId(fromInventoryId),
        FromStorageId(fromStorageId),
        FromIndex(fromIndex),
        ToInventoryId(toInventoryId),
        ToStorageId(toStorageId),
        ToIndex(toIndex) {}

  // New slices of the source, resp. the target.
  MoveRouteSliceReadonly From(const ISharedModelReadonly& model) const;
  MoveRouteSliceReadonly To(const ISharedModelReadonly& model) const;
  MoveRouteSlice From(ISharedModel& model) const;
  MoveRouteSlice To(ISharedModel& model) const;
  // The target's slice as To(model) gives it, in the source's container and storage where the
  // target's are the same ones: `from` is the source's slice of the same model, just resolved.
  MoveRouteSliceReadonly To(const ISharedModelReadonly& model,
                            const MoveRouteSliceReadonly& from) const;

  friend bool operator==(const MoveRoute&, const MoveRoute&) = default;
};

// One end of a route. The receiver of the comparisons is the source, `other` the target.
class MoveRouteSliceReadonly {
 public:
  // Resolves the container (Required) and the storage (RequiredStorage): LogicException of code
  // 0 when either is missing. The slot and its item may be absent.
  MoveRouteSliceReadonly(const ISharedModelReadonly& model, int32_t inventoryId, int32_t storageId,
                         int32_t index);

  int32_t InventoryId() const noexcept { return _inventoryId; }
  int32_t StorageId() const noexcept { return _storageId; }
  int32_t Index() const noexcept { return _index; }
  const IInventoryWrapperReadonly& Inventory() const noexcept { return *_inventory; }
  const InventoryStorageWrapperReadonly& Storage() const noexcept { return *_storage; }
  // The occupied slot at Index and its item; null when the slot is free.
  const std::shared_ptr<InventorySlot>& Slot() const noexcept { return _slot; }
  const std::shared_ptr<InventoryItem>& Item() const noexcept { return _item; }
  // The storage type's slot type of Index; LogicException 110 outside every range.
  SlotTypeId SlotType() const;

  // The object of the current scene that owns this slice's storage (the player's object for the
  // player's own and the transports' containers); null when the player is in no scene or nothing
  // there owns it.
  std::shared_ptr<::game::SceneObject> SceneObject(const IUserWrapperReadonly& user) const;

  // Onto a free slot, or onto a stack of the same type that is not full in the target storage.
  bool ShouldStackWith(const MoveRouteSliceReadonly& other,
                       const IStaticDataService& service) const;
  // Onto another type, or a full stack of the same type, when each item fits the other storage's
  // stack limit.
  bool ShouldSwapWith(const MoveRouteSliceReadonly& other, const IStaticDataService& service) const;
  // The units to move: the requested count (all by default), at most the stack and the source
  // type's limit in the target storage, and onto an occupied slot at most its room (present and
  // reserved units taken).
  int32_t CountToMove(const MoveRouteSliceReadonly& other, std::optional<int32_t> requested,
                      const IStaticDataService& service) const;

  // LogicException of code 0 "Item was not found. [ InventoryId: {0}, StorageId: {1}, Index: {2}
  // ]" when the slot holds no item.
  void EnsureItemExists() const;
  // LogicException 110 "Cannot move to the same slot." for the same container, storage and index.
  void EnsureIsNotSameAs(const MoveRouteSliceReadonly& other) const;
  bool IsSameSlotAs(const MoveRouteSliceReadonly& other) const noexcept {
    return _inventoryId == other._inventoryId && _storageId == other._storageId &&
           _index == other._index;
  }
  // The exceptions the two Ensure checks throw, for a caller that throws them from its own frame.
  static core::LogicException ItemNotFound(int32_t inventoryId, int32_t storageId, int32_t index);
  static core::LogicException SameSlot();
  // "Item: {type} x {count}, Index: {index}, Storage: {storage type}"; the item's parts empty
  // without an item.
  std::string AsFormattedString() const;

 protected:
  friend class MoveRouteSlicesScope;
  friend struct MoveRoute;

  // The address only; the subclass resolves the rest.
  MoveRouteSliceReadonly(int32_t inventoryId, int32_t storageId, int32_t index)
      : _inventoryId(inventoryId), _storageId(storageId), _index(index) {}
  // The slot at Index and its item, from the resolved storage.
  void ResolveSlot();

  int32_t _inventoryId;
  int32_t _storageId;
  int32_t _index;
  const IInventoryWrapperReadonly* _inventory = nullptr;
  std::shared_ptr<const InventoryStorageWrapperReadonly> _storage;
  std::shared_ptr<InventorySlot> _slot;
  std::shared_ptr<InventoryItem> _item;
};

// A slice with the mutable container and storage of the same address.
class MoveRouteSlice final : public MoveRouteSliceReadonly {
 public:
  MoveRouteSlice(ISharedModel& model, int32_t inventoryId, int32_t storageId, int32_t index);

  InventoryWrapper& Inventory() const noexcept { return *_mutableInventory; }
  InventoryStorageWrapper& Storage() const noexcept { return *_mutableStorage; }
  std::shared_ptr<InventoryStorageWrapper> StoragePtr() const noexcept;

 private:
  friend class MoveRouteSlicesScope;

  // In the given container: the storage (unless given), the slot and the item are resolved.
  MoveRouteSlice(InventoryWrapper& inventory, int32_t inventoryId, int32_t storageId,
                 int32_t index);
  MoveRouteSlice(InventoryWrapper& inventory, std::shared_ptr<InventoryStorageWrapper> storage,
                 int32_t inventoryId, int32_t storageId, int32_t index);
  // The read-only slice with the mutable container and storage wrappers it was resolved to.
  MoveRouteSlice(const MoveRouteSliceReadonly& resolved, InventoryWrapper& inventory,
                 std::shared_ptr<InventoryStorageWrapper> storage);

  InventoryWrapper* _mutableInventory;
  // The storage that the base's shared pointer holds, as the mutable wrapper it was resolved as.
  InventoryStorageWrapper* _mutableStorage;
};

// Within its life on this thread, MoveRoute::From and To of the route answer copies of the slices
// given for `model` (and of the mutable ones, resolved at the first request for one model),
// instead of resolving them again, and a slice of either end finds its scene object once (for one
// user): the item mover opens one around its reactors' checks, while the model does not change.
// The second form serves the item mover while it carries the move out (the reactors and the move
// change slots and items, never the containers): each request for a mutable slice of `model`
// finds the slot and the item afresh, in the end's container found at the first
// request (found again should it be disposed or hold another container by then), and in the
// storage wrapper found there while the container record still holds its record; the read-only
// slices and the scene objects are resolved at each request. An inner scope hides an outer one
// until it closes.
class MoveRouteSlicesScope final {
 public:
  MoveRouteSlicesScope(const MoveRoute& route, const ISharedModelReadonly& model,
                       const MoveRouteSliceReadonly& from, const MoveRouteSliceReadonly& to);
  MoveRouteSlicesScope(const MoveRoute& route, ISharedModel& model);
  ~MoveRouteSlicesScope();
  MoveRouteSlicesScope(const MoveRouteSlicesScope&) = delete;
  MoveRouteSlicesScope& operator=(const MoveRouteSlicesScope&) = delete;

  // The first form's: the scene objects of the source and the target for the user, as the
  // slices' SceneObject(user) would find them (the caller found them in the current scene).
  void KeepSceneObjects(const IUserWrapperReadonly& user, std::shared_ptr<::game::SceneObject> from,
                        std::shared_ptr<::game::SceneObject> to);

 private:
  friend struct MoveRoute;
  friend class MoveRouteSliceReadonly;

  // The open scope of the route on this thread; null for none.
  static MoveRouteSlicesScope* Of(const MoveRoute& route);
  MoveRouteSlice Mutable(ISharedModel& model, bool from);
  // The kept scene object of an end of the route for the user; null when the storage is neither
  // end's or another user's was kept.
  std::optional<std::shared_ptr<::game::SceneObject>>* SceneObjectOf(
      const IUserWrapperReadonly& user, int32_t inventoryId, int32_t storageId);

  // The mutable slice of an end in the container kept for it, kept at the first request.
  MoveRouteSlice InKeptContainer(ISharedModel& model, bool from);
  // The given read-only slice of the end as a mutable one, when `model` is the read view's model
  // with the same containers' wrappers: what resolving the end again would give. None otherwise.
  std::optional<MoveRouteSlice> AsMutable(ISharedModel& model, bool from) const;

  MoveRoute _route;
  const ISharedModelReadonly* _model = nullptr;
  const MoveRouteSliceReadonly* _from = nullptr;
  const MoveRouteSliceReadonly* _to = nullptr;
  // The second form's: the ends' containers, held so that a pointer kept is never dangling.
  bool _containersOnly = false;
  std::shared_ptr<InventoryWrapper> _fromContainer;
  std::shared_ptr<InventoryWrapper> _toContainer;
  // ... the container records their storage wrappers were found in, and those wrappers.
  std::shared_ptr<InventoryContainer> _fromRecord;
  std::shared_ptr<InventoryContainer> _toRecord;
  std::shared_ptr<InventoryStorageWrapper> _fromStorage;
  std::shared_ptr<InventoryStorageWrapper> _toStorage;
  ISharedModel* _mutableModel = nullptr;
  std::optional<MoveRouteSlice> _mutableFrom;
  std::optional<MoveRouteSlice> _mutableTo;
  const IUserWrapperReadonly* _sceneUser = nullptr;
  std::optional<std::shared_ptr<::game::SceneObject>> _fromObject;
  std::optional<std::shared_ptr<::game::SceneObject>> _toObject;
  MoveRouteSlicesScope* _outer;
};

}  // namespace game
