/*
 * Carries out a move in two passes over one route. Validate runs Check on the read view, which
 * tests the count, the hero, the reach in the scene, the slots and last the reactors, and stops at
 * the first failure. Apply works the count out again for itself, calls the reactors' Moving, edits
 * the two storages, calls Moved and then queues the change notices. Both passes keep a
 * MoveRouteSlicesScope on the stack while the reactors run, so a reactor that resolves the same
 * route can reuse what was already found.
 */
#include "game/models/gameplay/modules/inventory/mover/item_mover.h"

#include <typeinfo>
#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/undo_sink.h"
#include "game/models/gameplay/user_wrapper.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

constexpr int32_t kMoverInvalidAmount = static_cast<int32_t>(ErrorCodes::Inventory_InvalidAmount);
constexpr int32_t kMoverBeingCrafted =
    static_cast<int32_t>(ErrorCodes::Inventory_ItemIsBeingCrafted);

// The slot rules hand a refusal back as a value: an empty one passes, a filled one is thrown as a
// copy.
void ThrowIfRefused(const std::optional<core::LogicException>& refusal) {
  if (refusal) throw *refusal;
}

// The scenes' read view as the single-player one, as dynamic_cast gives it: the usual wrapper is
// told by its type first, which spares the cast's walk of its many bases.
const ISpScenesWrapperReadonly* MoverSpScenes(const IScenesWrapperReadonly* scenes) {
  // The match must be exact: dynamic_cast to const void* gives the address of the whole object,
  // which can be read as SpScenesWrapper only if that is its very type. A class derived from it
  // fails the test and takes the ordinary cast below.
  if (scenes && typeid(*scenes) == typeid(SpScenesWrapper)) {
    return static_cast<const SpScenesWrapper*>(dynamic_cast<const void*>(scenes));
  }
  return dynamic_cast<const ISpScenesWrapperReadonly*>(scenes);
}

// Check calls this for both items of a swap, which leave their slots whole; the stacking branch
// does not call it.
void EnsureNotBeingCrafted(const InventoryItem& item) {
  if (item.IsBeingCrafted()) {
    throw core::LogicException(kMoverBeingCrafted, "Cannot move '{0}': item is being crafted.",
                               ToString(item.TypeId));
  }
}

}  // namespace

ItemMover::ItemMover(MoveRoute route, std::optional<int32_t> count,
                     std::shared_ptr<SceneObjectPlace> playerPlace)
    : _route(route), _count(count), _playerPlace(std::move(playerPlace)) {}

const IStaticDataService& ItemMover::StaticService() const {
  // One read of the service's holder (a lock and a copy), not one for the check and one for it.
  const std::shared_ptr<IStaticDataService> service = _static.Get();
  if (!service) throw base::InvalidOperationException("Item moves need the static data service.");
  return *service;
}

void ItemMover::Validate(const ISharedModelReadonly& model, base::DateTime time) const {
  // Check hands back three kinds of refusal as values, and the switch turns each into its
  // exception. What Check throws itself passes through here unchanged.
  const Refused refused = Check(model, time);
  switch (refused.What) {
    case Refused::Kind::None:
      return;
    case Refused::Kind::MissingItem:
      throw MoveRouteSliceReadonly::ItemNotFound(_route.FromInventoryId, _route.FromStorageId,
                                                 _route.FromIndex);
    case Refused::Kind::SameSlot:
      throw MoveRouteSliceReadonly::SameSlot();
    case Refused::Kind::Rule:
      throw core::LogicException(refused.Rule.Code, refused.Rule.Message);
  }
}

ItemMover::Refused ItemMover::Check(const ISharedModelReadonly& model, base::DateTime time) const {
  // No count at all is valid and means as many as allowed; a given count of 0 or -3 stops here,
  // before anything is looked up.
  if (_count && *_count < 1) {
    throw core::LogicException(kMoverInvalidAmount, "Cannot move item: count must be positive.");
  }
  if (const IUserHeroWrapperReadonly* hero = model.User().Hero(); hero && hero->IsDead()) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Hero_IsDead),
                               "Cannot move item: hero is dead.");
  }
  // Outside a scene both owners are null; inside one both are set, since a missing owner throws.
  const auto owners = ValidateReach(model, time);

  const IStaticDataService& service = StaticService();
  const ItemTypesScope types(service);
  const MoveRouteSliceReadonly from = _route.From(model);
  const MoveRouteSliceReadonly to = _route.To(model, from);
  // As from.EnsureItemExists() and from.EnsureIsNotSameAs(to).
  if (!from.Item()) return {Refused::Kind::MissingItem, {}};
  // These two tests must come before the stacking one. ShouldStackWith says yes to a free target
  // even when the source is empty, and a half-full stack would stack with itself: 3 of 10 still
  // has room.
  if (from.IsSameSlotAs(to)) return {Refused::Kind::SameSlot, {}};
  const bool stack = from.ShouldStackWith(to, service);
  if (!stack && !from.ShouldSwapWith(to, service)) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_InvalidSlot),
                               "Item cannot be moved. \n From: [ " + from.AsFormattedString() +
                                   " ] \n To: [ " + to.AsFormattedString() + " ]");
  }
  // In a swap this number only informs the reactors, as the items change places whole. It can then
  // be 0: a limit of 1 against 5 held units leaves no room.
  const int32_t count = from.CountToMove(to, _count, service);
  if (stack) {
    // Nothing to carry into a free slot would make an item of no units.
    if (!to.Item() && count < 1) {
      // This happens, for example, when the target storage's limit for the item is 0. Onto an
      // existing stack a count of 0 goes on, as no new item is made there.
      throw core::LogicException(kMoverInvalidAmount, "Cannot move item: count must be positive.");
    }
    ThrowIfRefused(to.Storage().Slots().Validate(from.Item()->TypeId, _route.ToIndex));
  } else {
    ThrowIfRefused(to.Storage().Slots().Validate(from.Item()->TypeId, _route.ToIndex));
    // A swap needs both slots to accept what arrives. The target's item is known to exist here,
    // because ShouldSwapWith refuses a free slot.
    ThrowIfRefused(from.Storage().Slots().Validate(to.Item()->TypeId, _route.FromIndex));
    EnsureNotBeingCrafted(*from.Item());
    EnsureNotBeingCrafted(*to.Item());
  }
  const IInventoriesWrapperReadonly* inventories = model.User().Inventories();
  if (!inventories) return {};
  // The reactors read the two ends from the route: resolved above, they are handed on, with the
  // storages' owners the reach rules found.
  MoveRouteSlicesScope slices(_route, model, from, to);
  // The scope points at `from` and `to`, so it is declared after them and ends before them.
  if (owners.first) slices.KeepSceneObjects(model.User(), owners.first, owners.second);
  for (const IMovementReactorReadonly* reactor : inventories->Reactors()) {
    // The first refusal wins; the reactors after it are not asked.
    if (const MovementRefusal refusal = reactor->Refusal(_route, count, time)) {
      return {Refused::Kind::Rule, refusal};
    }
  }
  return {};
}

std::pair<std::shared_ptr<SceneObject>, std::shared_ptr<SceneObject>> ItemMover::ValidateReach(
    const ISharedModelReadonly& model, base::DateTime time) const {
  const ISpScenesWrapperReadonly* scenes = MoverSpScenes(model.User().Scenes());
  const ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  if (!scene) return {};
  const std::shared_ptr<SceneObject> player = scene->RequiredPlayer();
  player->StateInfo->EnsureIsNothingWithoutNext();
  // The place the player claims to stand at is checked before any distance uses it.
  if (_playerPlace) scene->ValidateNextPlace(*player, *_playerPlace, time);

  const auto owner = [&](int32_t inventoryId, int32_t storageId) {
    std::shared_ptr<SceneObject> found = scenes->Object(*scene, inventoryId, storageId);
    // Another scene's storage, or a transport elsewhere: there is no place to measure from.
    if (!found) {
      throw core::LogicException(
          static_cast<int32_t>(ErrorCodes::Scene_CannotFindSceneObject),
          "Storage owner was not found. [ InventoryId: {0}, StorageId: {1} ]", inventoryId,
          storageId);
    }
    return found;
  };
  const std::shared_ptr<SceneObject> first = owner(_route.FromInventoryId, _route.FromStorageId);
  const std::shared_ptr<SceneObject> second = owner(_route.ToInventoryId, _route.ToStorageId);
  const SceneObjectPlace* playerPlace = _playerPlace.get();
  // The claimed place goes with whichever end the player's own object holds, and with both when
  // the move stays within the player's storages. Other owners get null.
  scene->ValidateDistance(*first, first == player ? playerPlace : nullptr, *second,
                          second == player ? playerPlace : nullptr);
  return {first, second};
}

void ItemMover::Apply(ISharedModel& model, base::DateTime time) const {
  // The place is set before the items move, and its result is ignored: a place that is not taken
  // does not stop the move.
  if (_playerPlace) {
    auto* scenes = dynamic_cast<SpScenesWrapper*>(model.User().Scenes());
    if (SpSceneWrapper* scene = scenes ? scenes->Current() : nullptr) {
      (void)scene->TrySetPlayerPlace(_playerPlace, time);
    }
  }
  const IStaticDataService& service = StaticService();
  const ItemTypesScope types(service);
  InventoriesWrapper* inventories = model.User().Inventories();
  // The mover and the reactors resolve the ends again and again below; their containers stay.
  const MoveRouteSlicesScope containers(_route, model);
  int32_t count = 0;
  {
    const MoveRouteSlice from = _route.From(model);
    const MoveRouteSlice to = _route.To(model);
    // The count is fixed before the reactors run, and Moving, the edit and Moved all get this same
    // number. With no count asked, 5 units onto 8 of 10 with none reserved give 2.
    count = from.CountToMove(to, _count, service);
  }
  if (inventories) {
    for (const auto& reactor : inventories->Reactors()) reactor->Moving(_route, count);
  }

  // The reactors may have changed the slots: resolve both ends again.
  const MoveRouteSlice from = _route.From(model);
  const MoveRouteSlice to = _route.To(model);
  InventoryStorageWrapper& source = from.Storage();
  InventoryStorageWrapper& target = to.Storage();
  const std::shared_ptr<InventoryItem>& moving = from.Item();
  const std::shared_ptr<InventoryItem>& held = to.Item();
  // Moving may have emptied the source slot since the count was taken.
  if (!moving) {
    throw core::LogicException(
        "Item was not found. [ InventoryId: {0}, StorageId: {1}, Index: {2} ]",
        _route.FromInventoryId, _route.FromStorageId, _route.FromIndex);
  }
  // The mover keeps no undo: its edits record nothing.
  UndoSink<ISharedModel> none = UndoSink<ISharedModel>::Empty();
  if (from.ShouldStackWith(to, service)) {
    // The slice holds its own pointer to the item, so Copy can still read it after a whole stack
    // was taken out.
    source.Subtract(moving, count, none);
    if (held) {
      if (held->StorableInfo) held->StorableInfo->Count += count;
    } else {
      target.Add(Copy(moving.get(), count, service), _route.ToIndex, none);
    }
  } else {
    // Both items leave before either is added, so each finds its new slot vacated, also within a
    // single storage. `held` is set here, since a free target takes the stacking branch.
    source.Remove(moving->Id, false, none);
    target.Remove(held->Id, false, none);
    target.Add(moving, _route.ToIndex, none);
    source.Add(held, _route.FromIndex, none);
  }

  if (inventories) {
    for (const auto& reactor : inventories->Reactors()) reactor->Moved(_route, count);
  }
  // Queued last, so the edits the reactors make in Moved come before the notices.
  source.OnChanged.Enqueue();
  target.OnChanged.Enqueue();
}

std::shared_ptr<InventoryItem> ItemMover::Copy(const InventoryItem* item, int32_t count,
                                               const IStaticDataService& service) {
  if (!item) return nullptr;
  const std::shared_ptr<const InventoryItemType> type = item->Type(service);
  if (!type) throw core::LogicException("Item type '{0}' was not found.", ToString(item->TypeId));
  // New sets up the parts this type has, and a part such as the durability is carried over only
  // when both items have it. What is not assigned below stays as New made it.
  std::shared_ptr<InventoryItem> copy = type->New(count);
  copy->IsFreshlyCrafted = item->IsFreshlyCrafted;
  if (copy->EquipmentInfo && item->EquipmentInfo) {
    copy->EquipmentInfo->Durability = item->EquipmentInfo->Durability;
    if (item->EquipmentInfo->BackpackInfo) {
      // The copy gets its own object, so a later change to one item's backpack link does not show
      // in the other.
      copy->EquipmentInfo->BackpackInfo =
          std::make_shared<BackpackObjectInfo>(*item->EquipmentInfo->BackpackInfo);
    }
  }
  if (copy->ToolboxInfo && item->ToolboxInfo) copy->ToolboxInfo->Power = item->ToolboxInfo->Power;
  if (copy->PvpChest && item->PvpChest) {
    copy->PvpChest->StolenFromUserId = item->PvpChest->StolenFromUserId;
    copy->PvpChest->WillExpireAt = item->PvpChest->WillExpireAt;
    copy->PvpChest->Items = item->PvpChest->Items;
  }
  if (item->Spawner) copy->Spawner = item->Spawner;
  return copy;
}

}  // namespace game
