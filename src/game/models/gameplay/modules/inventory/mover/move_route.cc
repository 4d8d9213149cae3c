/*
 * Turns the two ends of a move into slices (container, storage, slot and item) and works out from
 * them whether the items stack or swap and how many units go. MoveRoute::From and To first ask the
 * thread's innermost MoveRouteSlicesScope, and look the end up in the model when it has nothing
 * for them. A scope made for validation hands out slices already resolved; one made for applying
 * keeps only containers and storages and reads the slot afresh at each request, because the
 * reactors edit in between. Scopes nest, so they must end in the reverse order of their start.
 */
#include "game/models/gameplay/modules/inventory/mover/move_route.h"

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <utility>

#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/user_wrapper.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

constexpr int32_t kRouteInvalidSlot = static_cast<int32_t>(ErrorCodes::Inventory_InvalidSlot);

const IInventoriesWrapperReadonly& RouteInventories(const ISharedModelReadonly& model) {
  const IInventoriesWrapperReadonly* inventories = model.User().Inventories();
  if (!inventories) throw core::LogicException("The player's containers were not found.");
  return *inventories;
}

// As item.MaxStackSizeIn(storage, service), the item's static row looked up at the first call
// for it and kept in `type` for the next ones.
int32_t RouteStackLimit(const InventoryItem& item, const InventoryStorageType& storage,
                        const IStaticDataService& service,
                        std::shared_ptr<const InventoryItemType>& type) {
  // `type` must be null or the row of this same item's type: a row that is already there is used
  // without comparing it.
  if (!type) type = RequiredType(item.TypeId, service);
  if (!type->StorableInfo) {
    throw core::LogicException("Item type '{0}' is not storable.", item.TypeId);
  }
  return type->StorableInfo->MaxStackSizeIn(&storage);
}

// As dynamic_cast<const InventoryWrapper*>: the usual container wrapper is told by its type
// first, which spares the cast's walk of the bases.
const InventoryWrapper* RouteInventoryWrapper(const IInventoryWrapperReadonly* inventory) {
  // Only an exact type match allows the step through const void*, which yields the address of the
  // whole object. Other classes take the ordinary cast.
  if (inventory && typeid(*inventory) == typeid(SpInventoryWrapper)) {
    return static_cast<const SpInventoryWrapper*>(dynamic_cast<const void*>(inventory));
  }
  return dynamic_cast<const InventoryWrapper*>(inventory);
}

// The top of this thread's stack of scopes, returned by reference so that the constructors and the
// destructor can replace it. A scope opened on one thread is not seen on another.
MoveRouteSlicesScope*& CurrentSlicesScope() {
  thread_local MoveRouteSlicesScope* current = nullptr;
  return current;
}

}  // namespace

// The kept slice serves only the model it was read from; for another model, or in a scope that was
// given no slices, the end is resolved anew.
MoveRouteSliceReadonly MoveRoute::From(const ISharedModelReadonly& model) const {
  if (const MoveRouteSlicesScope* scope = MoveRouteSlicesScope::Of(*this);
      scope && scope->_from && scope->_model == &model) {
    return *scope->_from;
  }
  return MoveRouteSliceReadonly(model, FromInventoryId, FromStorageId, FromIndex);
}

MoveRouteSliceReadonly MoveRoute::To(const ISharedModelReadonly& model) const {
  if (const MoveRouteSlicesScope* scope = MoveRouteSlicesScope::Of(*this);
      scope && scope->_to && scope->_model == &model) {
    return *scope->_to;
  }
  return MoveRouteSliceReadonly(model, ToInventoryId, ToStorageId, ToIndex);
}

MoveRouteSliceReadonly MoveRoute::To(const ISharedModelReadonly& model,
                                     const MoveRouteSliceReadonly& from) const {
  // The shortcut needs a resolved source in the same container. Under a scope of this route the
  // ordinary To is used, which may have the target ready. `from` must come from the same `model`,
  // as this is not checked.
  if (from._inventoryId != ToInventoryId || !from._inventory || !from._storage ||
      MoveRouteSlicesScope::Of(*this)) {
    return To(model);
  }
  // The container's look-up by the same id gives the same wrapper, and so does its storage's.
  MoveRouteSliceReadonly to(ToInventoryId, ToStorageId, ToIndex);
  to._inventory = from._inventory;
  // Within one storage both wrappers are reused and just the slot is read: from index 0 to index 4
  // of the same storage costs no look-up of container or storage.
  to._storage =
      from._storageId == ToStorageId ? from._storage : to._inventory->RequiredStorage(ToStorageId);
  // Must follow the line that sets the storage, which it reads through.
  to.ResolveSlot();
  return to;
}

MoveRouteSlice MoveRoute::From(ISharedModel& model) const {
  // The scope gets the request whatever the model is, and resolves directly when the model is not
  // the one it keeps.
  if (MoveRouteSlicesScope* scope = MoveRouteSlicesScope::Of(*this)) {
    return scope->Mutable(model, true);
  }
  return MoveRouteSlice(model, FromInventoryId, FromStorageId, FromIndex);
}

MoveRouteSlice MoveRoute::To(ISharedModel& model) const {
  if (MoveRouteSlicesScope* scope = MoveRouteSlicesScope::Of(*this)) {
    return scope->Mutable(model, false);
  }
  return MoveRouteSlice(model, ToInventoryId, ToStorageId, ToIndex);
}

// Keeps the addresses of the two slices, not copies, so the caller must hold both for as long as
// the scope lives.
MoveRouteSlicesScope::MoveRouteSlicesScope(const MoveRoute& route,
                                           const ISharedModelReadonly& model,
                                           const MoveRouteSliceReadonly& from,
                                           const MoveRouteSliceReadonly& to)
    : _route(route), _model(&model), _from(&from), _to(&to), _outer(CurrentSlicesScope()) {
  CurrentSlicesScope() = this;
}

// Bound to its model from the start and given no slices, so read requests are resolved in full and
// only mutable ones gain from it.
MoveRouteSlicesScope::MoveRouteSlicesScope(const MoveRoute& route, ISharedModel& model)
    : _route(route), _containersOnly(true), _mutableModel(&model), _outer(CurrentSlicesScope()) {
  CurrentSlicesScope() = this;
}

// Puts back the scope that was current before. This is right only when the inner scope ends first,
// as locals on one stack do.
MoveRouteSlicesScope::~MoveRouteSlicesScope() { CurrentSlicesScope() = _outer; }

// Looks at the innermost scope alone: an outer one for this route is hidden while a scope for a
// different route is open, and the callers then resolve the end themselves.
MoveRouteSlicesScope* MoveRouteSlicesScope::Of(const MoveRoute& route) {
  MoveRouteSlicesScope* scope = CurrentSlicesScope();
  return scope && scope->_route == route ? scope : nullptr;
}

// The result has three states: null when the scope keeps nothing for this storage, an empty
// optional when no search has been made yet, and a filled one when it has. A filled one may hold a
// null object, which means that none was found.
std::optional<std::shared_ptr<::game::SceneObject>>* MoveRouteSlicesScope::SceneObjectOf(
    const IUserWrapperReadonly& user, int32_t inventoryId, int32_t storageId) {
  if (_containersOnly || (_sceneUser && _sceneUser != &user)) return nullptr;
  std::optional<std::shared_ptr<::game::SceneObject>>* kept = nullptr;
  // When both ends lie in one storage, this first branch answers for both, so they share one
  // search.
  if (inventoryId == _route.FromInventoryId && storageId == _route.FromStorageId) {
    kept = &_fromObject;
  } else if (inventoryId == _route.ToInventoryId && storageId == _route.ToStorageId) {
    kept = &_toObject;
  }
  // The first user whose storage matches binds the scope; another user's requests then get null.
  if (kept) _sceneUser = &user;
  return kept;
}

// Tries the cheapest way first: the kept storage wrapper, then the kept container with a new
// storage look-up, then the whole path from the model. Each way ends in a slice constructor that
// reads the slot again, so the item is current even when the wrappers are reused.
MoveRouteSlice MoveRouteSlicesScope::InKeptContainer(ISharedModel& model, bool from) {
  const int32_t inventoryId = from ? _route.FromInventoryId : _route.ToInventoryId;
  const int32_t storageId = from ? _route.FromStorageId : _route.ToStorageId;
  const int32_t index = from ? _route.FromIndex : _route.ToIndex;
  std::shared_ptr<InventoryWrapper>& kept = from ? _fromContainer : _toContainer;
  std::shared_ptr<InventoryContainer>& keptRecord = from ? _fromRecord : _toRecord;
  std::shared_ptr<InventoryStorageWrapper>& keptStorage = from ? _fromStorage : _toStorage;
  // Both ends in one container: the other end's finds stand for this one's, checked as its own.
  if (!kept && _route.FromInventoryId == _route.ToInventoryId) {
    kept = from ? _toContainer : _fromContainer;
    if (_route.FromStorageId == _route.ToStorageId) {
      keptRecord = from ? _toRecord : _fromRecord;
      keptStorage = from ? _toStorage : _fromStorage;
    }
  }
  // A kept container counts only while it is not disposed and its current record still has the
  // wanted id; otherwise the end is resolved from the model.
  if (InventoryWrapper* inventory = kept.get(); inventory && !inventory->IsDisposed()) {
    if (const std::shared_ptr<InventoryContainer>& container = inventory->CurrentInventory();
        container && container->Id == inventoryId) {
      // The container's look-up gives the wrapper it made while that wrapper is not disposed
      // and the record it wraps is the one the same container record holds.
      if (keptStorage && !keptStorage->IsDisposed() && container == keptRecord) {
        const auto held = container->Storages.find(storageId);
        // If the storage record was replaced under the same id, the kept wrapper stands for the
        // old one, and the look-up below runs instead.
        if (held != container->Storages.end() && held->second == keptStorage->Storage()) {
          return MoveRouteSlice(*inventory, keptStorage, inventoryId, storageId, index);
        }
      }
      MoveRouteSlice slice(*inventory, inventoryId, storageId, index);
      // The record and the storage are renewed together, because the test above accepts the
      // storage only with the container record it was found in.
      keptRecord = container;
      keptStorage = slice.StoragePtr();
      return slice;
    }
  }
  MoveRouteSlice slice(model, inventoryId, storageId, index);
  // A container wrapper that no shared pointer owns is found again at each request.
  if (std::shared_ptr<Wrapper> owner = slice.Inventory().weak_from_this().lock()) {
    // Shares ownership with the wrapper's existing owners while pointing at its InventoryWrapper
    // part, so the kept container cannot be destroyed while the scope holds it.
    kept = std::shared_ptr<InventoryWrapper>(std::move(owner), &slice.Inventory());
    // The storage wrapper was just found for the container's current record, the record it was
    // made over (the container wrapper drops its storage wrappers when its record changes).
    keptRecord = slice.Storage().Inventory();
    keptStorage = slice.StoragePtr();
  }
  return slice;
}

MoveRouteSlice MoveRouteSlicesScope::Mutable(ISharedModel& model, bool from) {
  const int32_t inventoryId = from ? _route.FromInventoryId : _route.ToInventoryId;
  const int32_t storageId = from ? _route.FromStorageId : _route.ToStorageId;
  const int32_t index = from ? _route.FromIndex : _route.ToIndex;
  if (_containersOnly) {
    if (_mutableModel != &model) return MoveRouteSlice(model, inventoryId, storageId, index);
    return InKeptContainer(model, from);
  }
  // The slices of one model are kept; another model's are resolved at each request.
  if (_mutableModel && _mutableModel != &model) {
    return MoveRouteSlice(model, inventoryId, storageId, index);
  }
  // Unlike in a containers-only scope, the slice is kept whole, slot and item included, so changes
  // made to the slot after the first request do not show in it.
  std::optional<MoveRouteSlice>& kept = from ? _mutableFrom : _mutableTo;
  if (!kept) {
    // Reuses the read slice when it can be shown to belong to this model, and otherwise looks the
    // end up from the start.
    kept = AsMutable(model, from);
    if (!kept) kept.emplace(model, inventoryId, storageId, index);
    _mutableModel = &model;
  }
  return *kept;
}

// Gives the mutable form of a read slice without a look-up, and nothing as soon as one check fails
// to show that both views stand on the same objects. The caller then resolves the end itself.
std::optional<MoveRouteSlice> MoveRouteSlicesScope::AsMutable(ISharedModel& model,
                                                              bool from) const {
  const MoveRouteSliceReadonly* given = from ? _from : _to;
  // The addresses are compared as the same base type, since a base part may lie at another address
  // than the object it belongs to.
  if (!given || static_cast<const ISharedModelReadonly*>(&model) != _model) return std::nullopt;
  const InventoriesWrapper* inventories = model.User().Inventories();
  if (!inventories || static_cast<const IInventoriesWrapperReadonly*>(inventories) !=
                          _model->User().Inventories()) {
    return std::nullopt;
  }
  const InventoryWrapper* inventory = RouteInventoryWrapper(given->_inventory);
  if (!inventory || !given->_storage) return std::nullopt;
  // As dynamic_pointer_cast to the final class, told by the type.
  const InventoryStorageWrapperReadonly& storageView = *given->_storage;
  if (typeid(storageView) != typeid(InventoryStorageWrapper)) return std::nullopt;
  // The exact type match makes the static cast valid, and the new pointer shares ownership with
  // the one in the read slice.
  std::shared_ptr<InventoryStorageWrapper> storage =
      std::static_pointer_cast<InventoryStorageWrapper>(
          std::const_pointer_cast<InventoryStorageWrapperReadonly>(given->_storage));
  // The read view hands out const views of the model's own wrappers.
  return MoveRouteSlice(*given, const_cast<InventoryWrapper&>(*inventory), std::move(storage));
}

void MoveRouteSlicesScope::KeepSceneObjects(const IUserWrapperReadonly& user,
                                            std::shared_ptr<::game::SceneObject> from,
                                            std::shared_ptr<::game::SceneObject> to) {
  if (_containersOnly) return;
  // Replaces whatever was kept before. A null object given here counts as searched and not found,
  // so it is not looked for again.
  _sceneUser = &user;
  _fromObject = std::move(from);
  _toObject = std::move(to);
}

MoveRouteSliceReadonly::MoveRouteSliceReadonly(const ISharedModelReadonly& model,
                                               int32_t inventoryId, int32_t storageId,
                                               int32_t index)
    : MoveRouteSliceReadonly(inventoryId, storageId, index) {
  // The container is held by a plain pointer and the storage by a shared one, so a slice must not
  // outlive its container's wrapper.
  _inventory = &RouteInventories(model).Required(inventoryId);
  _storage = _inventory->RequiredStorage(storageId);
  ResolveSlot();
}

void MoveRouteSliceReadonly::ResolveSlot() {
  // As the storage's Slots().One(index) and Items().OneAt(slot), read from the record once.
  const InventoryStorage& record = *_storage->Storage();
  // A slot's index is not taken as its position in Slots: the record's Lookup translates it, and a
  // negative answer means there is no slot, hence no item either.
  const int32_t position = record.Lookup.PositionOf(record, _index);
  _slot = position < 0 ? nullptr : record.Slots[static_cast<size_t>(position)];
  _item = nullptr;
  if (_slot) {
    // A slot whose item id is not among the record's items is left without an item, and the end
    // then counts as free.
    if (const auto found = record.Items.find(_slot->ItemId); found != record.Items.end()) {
      _item = found->second;
    }
  }
}

SlotTypeId MoveRouteSliceReadonly::SlotType() const { return _storage->Type().SlotTypeAt(_index); }

std::shared_ptr<::game::SceneObject> MoveRouteSliceReadonly::SceneObject(
    const IUserWrapperReadonly& user) const {
  const auto find = [&]() -> std::shared_ptr<::game::SceneObject> {
    const auto* scenes = dynamic_cast<const ISpScenesWrapperReadonly*>(user.Scenes());
    const ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
    return scene ? scenes->Object(*scene, _inventoryId, _storageId) : nullptr;
  };
  // A slice knows its ids but not its route, so it asks the current scope directly, and
  // SceneObjectOf matches the ids against the two ends.
  MoveRouteSlicesScope* scope = CurrentSlicesScope();
  auto* kept = scope ? scope->SceneObjectOf(user, _inventoryId, _storageId) : nullptr;
  if (!kept) return find();
  // The answer is stored even when it is null, so the search runs once for this end while the
  // scope lives.
  if (!*kept) *kept = find();
  return **kept;
}

bool MoveRouteSliceReadonly::ShouldStackWith(const MoveRouteSliceReadonly& other,
                                             const IStaticDataService& service) const {
  // A free slot answers yes before this slice's own item is looked at, so callers must check for
  // an empty source themselves.
  if (!other._item) return true;
  if (!_item || other._item->TypeId != _item->TypeId) return false;
  // Reserved units do not count here: 8 of 10 with 2 reserved still stacks, and CountToMove then
  // gives 0.
  return other._item->Count() < other._item->MaxStackSizeIn(*other._storage, service);
}

bool MoveRouteSliceReadonly::ShouldSwapWith(const MoveRouteSliceReadonly& other,
                                            const IStaticDataService& service) const {
  if (!other._item || !_item) return false;
  std::shared_ptr<const InventoryItemType> otherType;
  // Two stacks of one type swap only when the other is exactly full. With a limit of 20, 5 units
  // swap with 20, while 12 would be stacked onto; 25 units, above the limit, neither stack nor
  // swap.
  if (other._item->TypeId == _item->TypeId &&
      other._item->Count() !=
          RouteStackLimit(*other._item, other._storage->Type(), service, otherType)) {
    return false;
  }
  // A swap does not split items, so each must fit whole in the other's storage: 50 units do not go
  // where the limit is 20.
  if (RouteStackLimit(*other._item, _storage->Type(), service, otherType) < other._item->Count()) {
    return false;
  }
  // The same type has the same row.
  std::shared_ptr<const InventoryItemType> type =
      _item->TypeId == other._item->TypeId ? otherType : nullptr;
  return RouteStackLimit(*_item, other._storage->Type(), service, type) >= _item->Count();
}

int32_t MoveRouteSliceReadonly::CountToMove(const MoveRouteSliceReadonly& other,
                                            std::optional<int32_t> requested,
                                            const IStaticDataService& service) const {
  if (!_item) return 0;
  const int32_t limit = _item->MaxStackSizeIn(*other._storage, service);
  const int32_t count = _item->Count();
  // The least of the units asked for, held and allowed in the target storage: 30 held with no
  // request and a limit of 20 give 20.
  const int32_t asked = std::min({requested.value_or(count), count, limit});
  if (!other._item) return asked;
  // In 64 bits, so server counts near the 32-bit limits do not wrap; a slot whose reservations
  // take more than its free room takes nothing.
  const int64_t room =
      static_cast<int64_t>(limit) - other._item->Count() - other._item->ReservedCount();
  // With a limit of 20, 15 held and 2 reserved, the room is 3, so a request for 10 moves 3; with 8
  // reserved the room is -3 and nothing moves. The result lies between 0 and a 32-bit number, so
  // the cast back loses nothing.
  return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(asked, room)));
}

void MoveRouteSliceReadonly::EnsureItemExists() const {
  if (!_item) throw ItemNotFound(_inventoryId, _storageId, _index);
}

void MoveRouteSliceReadonly::EnsureIsNotSameAs(const MoveRouteSliceReadonly& other) const {
  if (IsSameSlotAs(other)) throw SameSlot();
}

// Returned rather than thrown, and static, so ItemMover can raise the same error from the route's
// ids without a slice.
core::LogicException MoveRouteSliceReadonly::ItemNotFound(int32_t inventoryId, int32_t storageId,
                                                          int32_t index) {
  return core::LogicException(
      "Item was not found. [ InventoryId: {0}, StorageId: {1}, Index: {2} ]", inventoryId,
      storageId, index);
}

core::LogicException MoveRouteSliceReadonly::SameSlot() {
  return core::LogicException(kRouteInvalidSlot, "Cannot move to the same slot.");
}

std::string MoveRouteSliceReadonly::AsFormattedString() const {
  // An end without an item prints an empty type and count, so this also serves for a free slot.
  return base::Format("Item: {0} x {1}, Index: {2}, Storage: {3}",
                      _item ? ToString(_item->TypeId) : std::string(),
                      _item ? std::to_string(_item->Count()) : std::string(), _index,
                      ToString(_storage->Storage()->TypeId));
}

MoveRouteSlice::MoveRouteSlice(ISharedModel& model, int32_t inventoryId, int32_t storageId,
                               int32_t index)
    : MoveRouteSliceReadonly(inventoryId, storageId, index) {
  InventoriesWrapper* inventories = model.User().Inventories();
  if (!inventories) throw core::LogicException("The player's containers were not found.");
  _mutableInventory = &inventories->Required(inventoryId);
  std::shared_ptr<InventoryStorageWrapper> storage = _mutableInventory->RequiredStorage(storageId);
  // The plain pointer is taken before the shared one is moved into `_storage`, which keeps the
  // wrapper alive for it.
  _mutableStorage = storage.get();
  _inventory = _mutableInventory;
  _storage = std::move(storage);
  ResolveSlot();
}

// Copies the slot and item of the resolved slice and does not read them again, so the slice must
// still match the record.
MoveRouteSlice::MoveRouteSlice(const MoveRouteSliceReadonly& resolved, InventoryWrapper& inventory,
                               std::shared_ptr<InventoryStorageWrapper> storage)
    : MoveRouteSliceReadonly(resolved),
      _mutableInventory(&inventory),
      _mutableStorage(storage.get()) {
  _storage = std::move(storage);
}

MoveRouteSlice::MoveRouteSlice(InventoryWrapper& inventory, int32_t inventoryId, int32_t storageId,
                               int32_t index)
    : MoveRouteSlice(inventory, inventory.RequiredStorage(storageId), inventoryId, storageId,
                     index) {}

// The storage must belong to the given container under `storageId`; this is not checked, and the
// callers have just found or compared it.
MoveRouteSlice::MoveRouteSlice(InventoryWrapper& inventory,
                               std::shared_ptr<InventoryStorageWrapper> storage,
                               int32_t inventoryId, int32_t storageId, int32_t index)
    : MoveRouteSliceReadonly(inventoryId, storageId, index),
      _mutableInventory(&inventory),
      _mutableStorage(storage.get()) {
  _inventory = _mutableInventory;
  _storage = std::move(storage);
  ResolveSlot();
}

std::shared_ptr<InventoryStorageWrapper> MoveRouteSlice::StoragePtr() const noexcept {
  // Shares ownership with the read pointer but points at the mutable wrapper, which saves a cast
  // and a second owning member.
  return std::shared_ptr<InventoryStorageWrapper>(_storage, _mutableStorage);
}

}  // namespace game
