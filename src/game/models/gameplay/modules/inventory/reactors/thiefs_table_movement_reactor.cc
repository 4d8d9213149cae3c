/*
 * Checks a move that puts something into a thief's table or takes something out, and throws
 * LogicException when a rule is broken. Validate resolves both ends of the route and applies the
 * target's rules when the target belongs to a table, and the source's rules only otherwise. For a
 * target, the slot type picks a sequence of small Ensure checks; a check returns quietly or
 * throws, so the first failing one decides the error the player gets. Whether an object is a table
 * comes from the static data, and recent answers are remembered per thread.
 */
#include "game/models/gameplay/modules/inventory/reactors/thiefs_table_movement_reactor.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/mover/move_route.h"
#include "game/models/gameplay/modules/inventory/reactors/bench_movement_reactor.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/storage_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/building_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

// Sent with refusals about what may enter the table's chest slots, about an unsupported slot type
// and about a chest leaving the table. Refusals for rearranging or taking goods pass no code of
// their own.
constexpr int32_t kTableMisplaced =
    static_cast<int32_t>(ErrorCodes::Inventory_PvpChestCannotBePlacedHere);

// "[ A, B ]": the list text form of slot types.
std::string TableSlotList(const std::vector<SlotTypeId>& slots) {
  std::string text = "[ ";
  // The separator goes before every entry but the first, so a single slot reads "[ A ]".
  for (size_t i = 0; i < slots.size(); ++i) text += (i ? ", " : "") + ToString(slots[i]);
  return text + " ]";
}

// Shared start of the messages about a wrong source; it ends with a colon and a space so that the
// caller can append what it expected.
std::string TableSourceText(const MoveRouteSliceReadonly& from) {
  return base::Format("Couldn't move to thief's table from [ {0} ] container and [ {1} ] slot: ",
                      from.InventoryId(), ToString(from.SlotType()));
}

// Whether objects of the type are thief's tables (HasSamePrototype with the table's type): the
// last answers on this thread are given again for the same type and static data, while that data
// lives and the service still gives it; an answer is kept when the service gave the same data
// before and after the walk.
bool TableType(SceneObjectTypeId type, const IStaticDataService& service) {
  struct Answer {
    const StaticData* data = nullptr;
    // Guards the raw address above: once the old data is freed, new data may be allocated at the
    // same address, and the expired pointer keeps the stale answer from matching. Being weak, it
    // does not keep old static data alive.
    std::weak_ptr<const StaticData> alive;
    SceneObjectTypeId type{};
    bool table = false;
  };
  // Per thread, so no lock is needed; the price is that each thread fills its own four entries.
  thread_local std::array<Answer, 4> answers;
  thread_local size_t next = 0;
  const std::shared_ptr<const StaticData> data = service.Data();
  if (data) {
    for (const Answer& answer : answers) {
      // Unused entries hold a null address and cannot match, because this loop runs only with
      // non-null data.
      if (answer.data == data.get() && answer.type == type && !answer.alive.expired()) {
        return answer.table;
      }
    }
  }
  const bool table = HasSamePrototype(SceneObjectTypeId::ThiefsTable, type, service);
  // HasSamePrototype reads through the service and not through `data`, so if the data was replaced
  // during the walk the answer may belong to either set. Such an answer is returned but not
  // remembered.
  if (data && service.Data() == data) {
    answers[next] = Answer{data.get(), data, type, table};
    // Entries are overwritten in turn 0, 1, 2, 3, 0, so a fifth new answer replaces the oldest
    // one.
    next = (next + 1) % answers.size();
  }
  return table;
}

}  // namespace

// Throws when the service is absent, so callers can use the reference without a null check.
const IStaticDataService& ThiefsTableMovementReactor::StaticService() const {
  const std::shared_ptr<IStaticDataService> service = _static.Get();
  if (!service) throw base::InvalidOperationException("The thief's table needs the static data.");
  return *service;
}

// An end without a scene object is simply no table; the null test comes first, so static data is
// not needed for it.
bool ThiefsTableMovementReactor::IsThiefsTable(const SceneObject* sceneObject) const {
  return sceneObject && TableType(sceneObject->TypeId, StaticService());
}

// Compares the identity of the container object. Storage and slot type are not looked at, so a
// caller that cares about them must test them itself, as EnsureCanMoveToPlayerInventory does.
bool ThiefsTableMovementReactor::IsPlayerInventory(const MoveRouteSlice& slice) const {
  return &slice.Inventory() == _model.User().Inventory();
}

// The target is tested first and its branch returns, so a move inside one table, or from one table
// to another, is judged by the target's rules alone. The source's rules cover goods leaving a
// table for somewhere that is not a table.
void ThiefsTableMovementReactor::Validate(const MoveRoute& route, int32_t count,
                                          base::DateTime /*now*/) const {
  const SpUserWrapper& user = _model.User();
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  // Without a current scene there is no table to check, and the move passes this reactor.
  if (!scenes || !scenes->Current()) return;
  const MoveRouteSlice from = route.From(_model);
  const MoveRouteSlice to = route.To(_model);
  const std::shared_ptr<SceneObject> toObject = to.SceneObject(user);
  if (IsThiefsTable(toObject.get())) {
    EnsureCanMoveToThiefsTable(route, from, to, *toObject, count);
    return;
  }
  // The target's owner, no table, answers for the source's when it is the same object.
  if (const auto fromObject = from.SceneObject(user);
      fromObject != toObject && IsThiefsTable(fromObject.get())) {
    EnsureCanMoveFromThiefsTable(from, to);
  }
}

void ThiefsTableMovementReactor::EnsureCanMoveToThiefsTable(const MoveRoute& route,
                                                            const MoveRouteSlice& from,
                                                            const MoveRouteSlice& to,
                                                            const SceneObject& table,
                                                            int32_t count) const {
  // Slot types not listed here are refused by the default branch, so a new kind of table slot
  // needs its own case before anything can be moved into it.
  switch (const SlotTypeId slotType = to.SlotType()) {
    case SlotTypeId::Regular:
      EnsureCanMoveToRegularSlot(from, to);
      return;
    case SlotTypeId::Upgrade:
      BenchMovementReactor::ValidateUpgradeSlot(_model, StaticService(), route, table, count);
      return;
    case SlotTypeId::PvpChestStore:
      EnsureCanMoveToStoreSlot(from, count);
      return;
    case SlotTypeId::PvpChestOpen:
      EnsureCanMoveToOpenSlot(from, to, count);
      return;
    default:
      throw core::LogicException(kTableMisplaced,
                                 "Couldn't move to thief's table: " +
                                     base::Format("expected slot type to be one of [ {0}, {1} ], ",
                                                  ToString(SlotTypeId::PvpChestOpen),
                                                  ToString(SlotTypeId::PvpChestStore)) +
                                     base::Format("but got [ {0} ].", ToString(slotType)));
  }
}

// The order matters: EnsureMovingWithinStorageSize reads the table through the source's storage,
// which is the target's storage only after the first check has passed. As the target is a Regular
// slot here, the second check means the source must be Regular too, so neither a chest from a
// chest slot nor anything from the player's bags can land among the goods.
void ThiefsTableMovementReactor::EnsureCanMoveToRegularSlot(const MoveRouteSlice& from,
                                                            const MoveRouteSlice& to) const {
  EnsureMovingWithinSameStorage(from, to);
  EnsureMovingBetweenSameSlots(from, to);
  EnsureMovingWithinStorageSize(from, to);
}

// Only the player's container is a valid source here, while the open slot also accepts a chest
// from a store slot.
void ThiefsTableMovementReactor::EnsureCanMoveToStoreSlot(const MoveRouteSlice& from,
                                                          int32_t count) const {
  EnsureMovingSingleItem(count);
  EnsureMovingPvpChest(from);
  EnsureMovingFromInventory(from);
}

// Emptiness is tested first, so a second chest cannot be swapped in for the opened one, whose type
// decides how many Regular slots may be used.
void ThiefsTableMovementReactor::EnsureCanMoveToOpenSlot(const MoveRouteSlice& from,
                                                         const MoveRouteSlice& to,
                                                         int32_t count) const {
  EnsureIsEmpty(to);
  EnsureMovingSingleItem(count);
  EnsureMovingPvpChest(from);
  EnsureMovingFromInventoryOrStoreSlot(from);
}

void ThiefsTableMovementReactor::EnsureMovingSingleItem(int32_t count) {
  // Zero and negative counts are refused as well as larger ones.
  if (count != 1) {
    throw core::LogicException(kTableMisplaced,
                               "Couldn't move [ {0} ] items to thief's table: expected 1.", count);
  }
}

void ThiefsTableMovementReactor::EnsureMovingPvpChest(const MoveRouteSlice& from) const {
  // A null type covers both an empty source slot and an item whose type is not found; either way
  // the move is refused as not being a chest.
  const auto type = from.Item() ? from.Item()->Type(StaticService()) : nullptr;
  if (!type || !type->IsPvpChest()) {
    throw core::LogicException(kTableMisplaced,
                               "Couldn't move [ {0} ] to thief's table: it is not a pvp chest.",
                               from.Item() ? ToString(from.Item()->TypeId) : std::string());
  }
}

void ThiefsTableMovementReactor::EnsureIsEmpty(const MoveRouteSlice& to) {
  if (!to.Item()) return;
  throw core::LogicException(
      kTableMisplaced,
      "Couldn't move to thief's table: " +
          base::Format("target slot [ {0} ] contains [ {1} ], but should be empty.",
                       ToString(to.SlotType()), ToString(to.Item()->TypeId)));
}

void ThiefsTableMovementReactor::EnsureMovingFromInventory(const MoveRouteSlice& from) const {
  if (IsPlayerInventory(from)) return;
  throw core::LogicException(
      kTableMisplaced, TableSourceText(from) + base::Format("expected [ {0} ] user's inventory.",
                                                            _model.User().Inventory()->Id()));
}

void ThiefsTableMovementReactor::EnsureMovingFromInventoryOrStoreSlot(
    const MoveRouteSlice& from) const {
  EnsureMovingFromInventoryOrSlotOf(from, {SlotTypeId::PvpChestStore});
}

// The player's container passes whatever the slot type; any other source passes only when its slot
// type is in the list.
void ThiefsTableMovementReactor::EnsureMovingFromInventoryOrSlotOf(
    const MoveRouteSlice& from, const std::vector<SlotTypeId>& slots) const {
  if (IsPlayerInventory(from)) return;
  if (std::find(slots.begin(), slots.end(), from.SlotType()) != slots.end()) return;
  throw core::LogicException(kTableMisplaced,
                             TableSourceText(from) +
                                 base::Format("expected either [ {0} ] user's inventory ",
                                              _model.User().Inventory()->Id()) +
                                 "or " + TableSlotList(slots) + " slot.");
}

void ThiefsTableMovementReactor::EnsureMovingWithinSameStorage(const MoveRouteSlice& from,
                                                               const MoveRouteSlice& to) {
  // Both ids must match, so equal storage ids in two different containers do not count as the same
  // storage.
  if (from.InventoryId() == to.InventoryId() && from.StorageId() == to.StorageId()) return;
  throw core::LogicException(
      "Couldn't move items in thief's table: expected movement within same storage, " +
      base::Format("but got: [ {0} | {1} ] → [ {2} | {3} ].", from.InventoryId(), from.StorageId(),
                   to.InventoryId(), to.StorageId()));
}

void ThiefsTableMovementReactor::EnsureMovingBetweenSameSlots(const MoveRouteSlice& from,
                                                              const MoveRouteSlice& to) {
  if (from.SlotType() == to.SlotType()) return;
  throw core::LogicException(
      "Couldn't move items in thief's table: expected movement between same slot types, " +
      base::Format("but got: [ {0} ] → [ {1} ].", ToString(from.SlotType()),
                   ToString(to.SlotType())));
}

// Finds the opened chest in the table, follows static data to the storage of its ordinary
// counterpart, and checks the target index against that storage's Regular range. The limit
// therefore depends on which chest is open, not on the size of the table's own storage.
void ThiefsTableMovementReactor::EnsureMovingWithinStorageSize(const MoveRouteSlice& from,
                                                               const MoveRouteSlice& to) const {
  const IStaticDataService& service = StaticService();
  const InventoryStorageWrapper& table = from.Storage();
  std::shared_ptr<InventoryItem> chest;
  for (const auto& slot : table.Slots().All()) {
    // The first listed slot of this type settles the search; if it yields no item, `chest` stays
    // null and the move is refused below.
    if (slot && table.Type().SlotTypeAt(slot->Index) == SlotTypeId::PvpChestOpen) {
      chest = table.Items().OneAt(slot.get());
      break;
    }
  }
  // Without an opened chest there is no range to measure against, so goods cannot be rearranged at
  // all.
  if (!chest) {
    throw core::LogicException(
        "Couldn't move items in thief's table: expected that there will be opened chest in {0} "
        "slot.",
        ToString(SlotTypeId::PvpChestOpen));
  }
  // The chain from the chest to its ordinary storage; a broken link refuses the move.
  const SlotRange* range = nullptr;
  const auto itemType = chest->Type(service);
  const auto representation = itemType ? itemType->SceneRepresentation(service) : nullptr;
  if (representation && representation->BuildingInfo &&
      representation->BuildingInfo->PvpChestInfo) {
    // The PvP chest's building names its ordinary counterpart, and that object's StorageInfo leads
    // to the storage type searched below.
    const auto ordinary =
        AsType(representation->BuildingInfo->PvpChestInfo->NonPvpRepresentation, service);
    const auto storageType =
        ordinary && ordinary->StorageInfo
            ? AsType(static_cast<StorageTypeId>(ordinary->StorageInfo->StorageTypeId), service)
            : nullptr;
    if (storageType) {
      for (const SlotRange& candidate : storageType->Slots) {
        // Only the first Regular range counts; later ones in the same storage type are ignored.
        if (candidate.Type == SlotTypeId::Regular) {
          range = &candidate;
          break;
        }
      }
    }
  }
  if (!range) {
    throw core::LogicException(
        "Couldn't move items in thief's table: the opened chest's storage type was not found.");
  }
  // Start is included and End is not: with a range of 0 to 12, indexes 0 to 11 pass and 12 is
  // refused. Only the target index is tested.
  if (range->Start <= to.Index() && to.Index() < range->End) return;
  throw core::LogicException(
      "Couldn't move items in thief's table: " +
      base::Format("expected index in range [ {0} - {1} ], ", range->Start, range->End) +
      base::Format("but got: [ {0} ].", to.Index()));
}

// The destination is checked before the item, so a chest dragged to a wrong place gets the
// destination error, not the one about chests.
void ThiefsTableMovementReactor::EnsureCanMoveFromThiefsTable(const MoveRouteSlice& from,
                                                              const MoveRouteSlice& to) const {
  EnsureCanMoveToPlayerInventory(to);
  EnsureCanMoveItemsToPlayerInventory(from, to);
}

void ThiefsTableMovementReactor::EnsureCanMoveToPlayerInventory(const MoveRouteSlice& to) const {
  // Being the player's own container is not enough: its slots of other types are refused too, so
  // goods must first land in a Regular slot.
  if (IsPlayerInventory(to) && to.SlotType() == SlotTypeId::Regular) return;
  throw core::LogicException(
      "Couldn't move from thief's table: only movement to player's inventory {0} slots is "
      "available.",
      ToString(SlotTypeId::Regular));
}

void ThiefsTableMovementReactor::EnsureCanMoveItemsToPlayerInventory(
    const MoveRouteSlice& from, const MoveRouteSlice& to) const {
  const IStaticDataService& service = StaticService();
  const auto type = from.Item() ? from.Item()->Type(service) : nullptr;
  // An empty source or an unknown item type is not refused here; this check only stops items known
  // to be PvP chests.
  if (type && type->IsPvpChest()) {
    throw core::LogicException(kTableMisplaced,
                               "Couldn't move PvP-chest from thief's table to player's inventory.");
  }
  // A swap would send the player's item back into the table, while only the source's rules run for
  // this move, so the table's entry checks would be bypassed.
  if (from.ShouldSwapWith(to, service)) {
    throw core::LogicException(
        "Couldn't move from thief's table: expected movement without swap, " +
        base::Format("but got: [ {0} | {1} ] → [ {2} | {3} ].", ToString(from.Item()->TypeId),
                     from.Item()->Count(), ToString(to.Item()->TypeId), to.Item()->Count()));
  }
}

}  // namespace game
