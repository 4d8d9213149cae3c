/*
 * Decides which items may enter or be swapped out of a bench, and credits the player when crafted
 * units are taken. The checks start in Validate, which turns the result of Refusal into an
 * exception; RefusalMessage does the work, handing back a text for Regular slots and swaps, while
 * the Upgrade slot check throws by itself. Moving then books experience, daily quest, challenge
 * and alliance progress from the bench's selected recipe. Both phases do nothing unless the player
 * has a current scene, and Moved has no work left.
 */
#include "game/models/gameplay/modules/inventory/reactors/bench_movement_reactor.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/mover/move_route.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

constexpr int32_t kBenchInvalidSlot = static_cast<int32_t>(ErrorCodes::Inventory_InvalidSlot);

bool BenchPlayerInScene(const SpUserWrapper& user) {
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  return scenes && scenes->Current();
}

// Raises instead of returning null, so callers may dereference the result at once.
std::shared_ptr<const StaticData> BenchStatics(const IStaticDataService& service) {
  std::shared_ptr<const StaticData> data = service.Data();
  if (!data) throw base::InvalidOperationException("The benches need the static data.");
  return data;
}

// The slice's slot type; none when its storage type or slot range cannot be read, which the
// caller, asking the slice again once the owner is a bench, reports there as before.
std::optional<SlotTypeId> KnownSlotType(const MoveRouteSlice& slice) {
  try {
    return slice.SlotType();
  } catch (...) {
    return std::nullopt;
  }
}

// Whether the bench's selected recipe takes items of the type; LogicException when the bench has
// no recipe selected.
bool BenchRecipeTakes(const SceneObject& bench, InventoryItemTypeId type,
                      const IStaticDataService& service) {
  // Needs an object with building and bench parts, which are read without a test; RefusalMessage
  // therefore asks IsBench before it gets here.
  const std::shared_ptr<const ItemRecipe> recipe =
      bench.BuildingInfo->BenchInfo->Recipe(*BenchStatics(service));
  if (!recipe) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_ObjectInvalidState),
                               "Bench has no selected recipe.");
  }
  const auto& ingredients = recipe->Price.Ingredients;
  // A recipe with no ingredient list takes nothing, so each item offered to it is refused.
  return ingredients && std::any_of(ingredients->begin(), ingredients->end(), [&](const auto& i) {
           return i.ItemTypeId == static_cast<int32_t>(type);
         });
}

}  // namespace

const IStaticDataService& BenchMovementReactor::StaticService() const {
  const std::shared_ptr<IStaticDataService> service = _static.Get();
  if (!service) throw base::InvalidOperationException("The benches need the static data service.");
  return *service;
}

void BenchMovementReactor::Validate(const MoveRoute& route, int32_t count,
                                    base::DateTime now) const {
  // The rules' own refusals are thrown from this frame, which holds nothing to release: the
  // unwinding runs no cleanup here.
  if (const MovementRefusal refusal = Refusal(route, count, now)) {
    throw core::LogicException(refusal.Code, refusal.Message);
  }
}

MovementRefusal BenchMovementReactor::Refusal(const MoveRoute& route, int32_t count,
                                              base::DateTime /*now*/) const {
  // One code serves every message handed back, since a wrong Regular slot and a swap out of a
  // bench are both invalid slot refusals. Exceptions from the lookups or the Upgrade check pass
  // through with their own codes.
  if (const char* message = RefusalMessage(route, count)) return {kBenchInvalidSlot, message};
  return {};
}

const char* BenchMovementReactor::RefusalMessage(const MoveRoute& route, int32_t count) const {
  const SpUserWrapper& user = _model.User();
  if (!BenchPlayerInScene(user)) return nullptr;
  const MoveRouteSlice from = route.From(_model);
  const MoveRouteSlice to = route.To(_model);
  // The slice holds the slot at the index and its item; the lookups raise what is missing.
  const std::shared_ptr<InventorySlot> fromSlot =
      from.Slot() ? from.Slot() : from.Storage().Slots().Required(route.FromIndex);
  // From here on the source item can be dereferenced: it is either the slice's own or the result
  // of a lookup that raises when there is none.
  const std::shared_ptr<InventoryItem> fromItem =
      from.Item() ? from.Item() : from.Storage().Items().RequiredAt(fromSlot.get());

  const std::shared_ptr<SceneObject> toObject = to.SceneObject(user);
  if (toObject && toObject->IsBench()) {
    // Read only once the owner is known to be a bench, so a slot type that cannot be read does not
    // disturb moves to other places.
    const SlotTypeId slotType = to.SlotType();
    if (slotType == SlotTypeId::Regular) {
      if (const char* refusal = RegularSlotRefusal(route, *fromItem, to.Storage(), *toObject)) {
        return refusal;
      }
    } else if (slotType == SlotTypeId::Upgrade) {
      // Throws its own refusals, so returning from it means the move passed. Slot types other than
      // Regular and Upgrade have no target rule in this method.
      ValidateUpgradeSlot(_model, StaticService(), route, *toObject, count);
    }
  }
  const std::shared_ptr<SceneObject> fromObject = from.SceneObject(user);
  // Tested even after the target's rules passed, so a move between two benches must satisfy both.
  // Taking an item to an empty slot or onto a stack of its own type is fine; landing on another
  // type would send that item back into the bench past the target checks, so it is refused.
  if (fromObject && fromObject->IsBench() && to.Item() && to.Item()->TypeId != fromItem->TypeId) {
    return "Cannot swap items.";
  }
  return nullptr;
}

void BenchMovementReactor::ValidateRegularSlot(const MoveRoute& route,
                                               const InventoryItem& fromItem,
                                               const InventoryStorageWrapperReadonly& toStorage,
                                               const SceneObject& toObject) const {
  // The throwing form of RegularSlotRefusal, for callers that have the item, storage and bench at
  // hand and want an exception instead of a text.
  if (const char* refusal = RegularSlotRefusal(route, fromItem, toStorage, toObject)) {
    throw core::LogicException(kBenchInvalidSlot, refusal);
  }
}

const char* BenchMovementReactor::RegularSlotRefusal(
    const MoveRoute& route, const InventoryItem& fromItem,
    const InventoryStorageWrapperReadonly& toStorage, const SceneObject& toObject) const {
  // The recipe test comes first, so a bench with no recipe selected raises here before any slot is
  // examined.
  if (!BenchRecipeTakes(toObject, fromItem.TypeId, StaticService())) {
    return "Only items from selected recipe's ingredients can be moved to the bench.";
  }
  // Looks for a Regular slot that already holds this item type. Other slot types are left out,
  // because the same item lying in an Upgrade or Crafting slot must not block its use as an
  // ingredient.
  const auto occupied = toStorage.Slots().One([&](const InventorySlot& slot) {
    if (toStorage.Type().SlotTypeAt(slot.Index) != SlotTypeId::Regular) return false;
    const auto item = toStorage.Items().OneAt(&slot);
    return item && item->TypeId == fromItem.TypeId;
  });
  // Topping up the slot found is allowed: with the type in slot 0, a move to slot 0 passes and one
  // to slot 1 is refused. The check runs before the move, so a stack shifted between two Regular
  // slots of the same bench still occupies its old slot and is refused as well.
  if (occupied && occupied->Index != route.ToIndex) return "Only one slot can be occupied.";
  return nullptr;
}

void BenchMovementReactor::ValidateUpgradeSlot(IGameplayModel& model,
                                               const IStaticDataService& service,
                                               const MoveRoute& route, const SceneObject& toObject,
                                               int32_t count) {
  const MoveRouteSlice from = route.From(model);
  const MoveRouteSlice to = route.To(model);
  const std::shared_ptr<InventoryItem> fromItem = from.Storage().Items().OneAt(route.FromIndex);
  const std::shared_ptr<const SceneObjectType> type = toObject.Type(*BenchStatics(service));
  const IngredientTypeInfo* ingredient = nullptr;
  // Each part of the upgrade price is optional. An empty source slot, a type without an upgrade
  // price and an unlisted item all leave the ingredient null and end in the same refusal below.
  if (fromItem && type && type->SaleableInfo && type->SaleableInfo->UpgradeInfo &&
      type->SaleableInfo->UpgradeInfo->IngredientsInfo &&
      type->SaleableInfo->UpgradeInfo->IngredientsInfo->Ingredients) {
    for (const auto& candidate : *type->SaleableInfo->UpgradeInfo->IngredientsInfo->Ingredients) {
      if (candidate.ItemTypeId == static_cast<int32_t>(fromItem->TypeId)) {
        // Points into the list owned by the object type, so the shared pointer to that type has to
        // stay alive until the count check is done.
        ingredient = &candidate;
        break;
      }
    }
  }
  if (!ingredient)
    throw core::LogicException(kBenchInvalidSlot, "Cannot put the item to workstation.");
  // The source item is known to exist here, since an ingredient is found only for one. The count
  // covers all Upgrade slots of the storage, so splitting a stack over several slots does not get
  // round the limit.
  const int64_t stored = to.Storage().Items().CountOf(fromItem->TypeId, SlotTypeId::Upgrade);
  // With an ingredient count of 20 and 15 stored, moving 5 reaches 20 and passes, while 6 would
  // make 21 and is refused. Adding in 64 bits keeps the sum from overflowing.
  if (ingredient->Count < static_cast<int64_t>(count) + stored) {
    throw core::LogicException(kBenchInvalidSlot, "Too many ingredients supplied.");
  }
}

void BenchMovementReactor::Moving(const MoveRoute& route, int32_t count) {
  SpUserWrapper& user = _model.User();
  if (!BenchPlayerInScene(user)) return;
  const MoveRouteSlice from = route.From(_model);
  // Only units out of a crafting slot count: another slot type's needs no owner looked up.
  if (const std::optional<SlotTypeId> slotType = KnownSlotType(from);
      slotType && *slotType != SlotTypeId::Crafting) {
    return;
  }
  const std::shared_ptr<SceneObject> fromObject = from.SceneObject(user);
  if (!fromObject || !fromObject->IsBench() || from.SlotType() != SlotTypeId::Crafting) return;
  const std::shared_ptr<const ItemRecipe> recipe =
      fromObject->BuildingInfo->BenchInfo->Recipe(*BenchStatics(StaticService()));
  // Taking units from a bench with no recipe selected is allowed and simply earns nothing, unlike
  // putting items into its Regular slots, which raises.
  if (!recipe) return;
  // A recipe that makes no units per iteration gives no share of its experience.
  if (recipe->Count >= 1 && user.Hero()) {
    // Dividing as double keeps the share of a partial take. With 4 units per iteration and 10
    // experience, taking 2 units gives 2 / 4 * 10 = 5; an integer division would give 0. The test
    // for at least 1 unit also keeps the divisor from being zero.
    const double experience =
        static_cast<double>(count) / recipe->Count * static_cast<double>(recipe->Experience);
    (void)user.Hero()->Gain(experience);
  }
  // The trackers are independent and each may be absent. They receive the number of units moved,
  // not the number of recipe iterations.
  if (user.DailyQuests()) (void)user.DailyQuests()->TrackCraft(recipe->ProductId, count);
  if (user.Challenges()) {
    (void)user.Challenges()->Track(
        [&](Tracking& tracking) { return tracking.Crafted(recipe->ProductId, count); });
  }
  // Having an alliance part is not enough: mission points are tracked only while the user is in an
  // alliance.
  if (SpUserAllianceWrapper* alliance = user.Alliance(); alliance && alliance->InAlliance()) {
    (void)alliance->Missions().Track([&](SpUserAllianceMissionsWrapper::PointsTrack& track) {
      return track.Craft(static_cast<int32_t>(recipe->ProductId), count);
    });
  }
}

// Empty because the credit is given in Moving, while the source slot still holds the crafted
// units; crediting here too would count them twice.
void BenchMovementReactor::Moved(const MoveRoute& /*route*/, int32_t /*count*/) {}

}  // namespace game
