/*
 * Keeps a backpack and the storage it owns consistent while items move. Validate refuses a move
 * that would lose contents or put a backpack inside itself; Moving then drops the linked storages,
 * and Moved makes new ones where a backpack has landed in a fitting slot. Moving does not test for
 * emptiness, so it relies on Validate having passed for the same route. The route remembered in
 * _unconcerned links Moving to Moved and spares the second step when no backpack is involved.
 */
#include "game/models/gameplay/modules/inventory/reactors/backpack_movement_reactor.h"

#include <memory>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/mover/move_route.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

// The backpack test of a move of a's item towards b.
void EnsureBackpackCanMove(const MoveRouteSliceReadonly& a, const MoveRouteSliceReadonly& b) {
  const std::shared_ptr<InventoryItem>& item = a.Item();
  // An item without a link owns no storage at this moment, so there is nothing to lose or to nest.
  if (!item || !item->EquipmentInfo || !item->EquipmentInfo->BackpackInfo) return;
  const int32_t linked = item->EquipmentInfo->BackpackInfo->StorageId;
  // Both ids must match: a backpack linked to storage 5 of one inventory may still go to a storage
  // 5 of another. This test precedes the emptiness test, so a full backpack dropped into itself is
  // answered with the invalid slot code.
  if (b.StorageId() == linked && a.InventoryId() == b.InventoryId()) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_InvalidSlot),
                               "Cannot move backpack to itself.");
  }
  // A link whose storage is not found passes like an empty one.
  if (const auto storage = a.Inventory().Storage(linked); storage && !storage->IsEmpty()) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_StorageContainsItems),
                               "Backpack is not empty.");
  }
}

}  // namespace

void BackpackMovementReactor::Validate(const MoveRoute& route, int32_t /*count*/,
                                       base::DateTime /*now*/) const {
  // A const method does not make the referenced model const, so the cast is what selects the
  // read-only slices.
  const MoveRouteSliceReadonly from = route.From(static_cast<const ISharedModelReadonly&>(_model));
  const MoveRouteSliceReadonly to = route.To(static_cast<const ISharedModelReadonly&>(_model));
  EnsureBackpackCanMove(from, to);
  // Only a linked backpack at the target has a rule to break: the swap test is left for it.
  const std::shared_ptr<InventoryItem>& held = to.Item();
  if (!held || !held->EquipmentInfo || !held->EquipmentInfo->BackpackInfo) return;
  // In a swap the target's backpack travels the other way, so the same test runs with the ends
  // reversed. Without the service the swap cannot be decided and this test is skipped.
  if (const auto service = _static.Get(); service && from.ShouldSwapWith(to, *service)) {
    EnsureBackpackCanMove(to, from);
  }
}

void BackpackMovementReactor::Moving(const MoveRoute& route, int32_t /*count*/) {
  // Cleared before anything else, so a route left from an earlier move that had no Moved, or an
  // exception further down, cannot make a later Moved skip its work.
  _unconcerned.reset();
  const MoveRouteSlice from = route.From(_model);
  const MoveRouteSlice to = route.To(_model);
  TryRemoveBackpackStorage(from);
  TryRemoveBackpackStorage(to);
  // The move only carries these items (or a copy of the source's) between the two slots: with no
  // backpack among them, Moved has nothing to make.
  if (!MayOwnStorage(from.Item()) && !MayOwnStorage(to.Item())) _unconcerned = route;
}

void BackpackMovementReactor::Moved(const MoveRoute& route, int32_t /*count*/) {
  // An empty optional equals no route, so Moved does its full work unless the last Moving marked
  // this very route. The mark is then dropped, as it serves one call.
  const bool unconcerned = _unconcerned == route;
  _unconcerned.reset();
  if (unconcerned) return;
  TryCreateBackpackStorage(route.From(_model));
  // The source end is handled too, because after a swap it holds the item that came from the
  // target.
  TryCreateBackpackStorage(route.To(_model));
}

bool BackpackMovementReactor::MayOwnStorage(const std::shared_ptr<InventoryItem>& item) const {
  if (!item) return false;
  // Moving asks this after the links were removed, so a backpack that has just lost its link is
  // recognised by its type further down. Answering false without the service costs nothing, since
  // TryCreateBackpackStorage makes no storage without it either.
  if (item->EquipmentInfo && item->EquipmentInfo->BackpackInfo) return true;
  const std::shared_ptr<IStaticDataService> service = _static.Get();
  if (!service) return false;
  const std::shared_ptr<const InventoryItemType> type = item->Type(*service);
  return type && type->EquipmentInfo && type->EquipmentInfo->IsBackpack();
}

void BackpackMovementReactor::TryRemoveBackpackStorage(const MoveRouteSlice& slice) {
  const std::shared_ptr<InventoryItem>& item = slice.Item();
  if (item && item->EquipmentInfo && item->EquipmentInfo->BackpackInfo) {
    (void)slice.Inventory().RemoveStorageOf(*item);
  }
}

void BackpackMovementReactor::TryCreateBackpackStorage(const MoveRouteSlice& slice) const {
  const std::shared_ptr<InventoryItem>& item = slice.Item();
  // A backpack that kept its link kept its storage: a second one would be lost to it.
  if (!item || (item->EquipmentInfo && item->EquipmentInfo->BackpackInfo)) return;
  const std::shared_ptr<IStaticDataService> service = _static.Get();
  if (!service) return;
  const std::shared_ptr<const InventoryItemType> type = item->Type(*service);
  // A backpack landing in a slot type its equipment part does not list stays without link and
  // storage, and so passes the backpack tests on its next move.
  if (!type || !type->EquipmentInfo || !type->EquipmentInfo->IsBackpack() ||
      !type->EquipmentInfo->IsAppropriateFor(slice.SlotType())) {
    return;
  }
  InventoryStorageWrapper& storage =
      slice.Inventory().NewStorage(type->EquipmentInfo->BackpackInfo->StorageTypeId);
  if (!item->EquipmentInfo) item->EquipmentInfo = std::make_shared<EquipmentObjectInfo>();
  item->EquipmentInfo->BackpackInfo = std::make_shared<BackpackObjectInfo>();
  // This id is the link that Validate and TryRemoveBackpackStorage follow on the next move;
  // without it the new storage could not be found from the item.
  item->EquipmentInfo->BackpackInfo->StorageId = storage.Id();
}

}  // namespace game
