/*
 * Turns a player's inventory requests into changes of its PlayerState.
 * ApplyInventoryPreliminaryAction reads one action record and runs the part it carries;
 * ApplyInventoryCommand picks a handler by method name. Handlers find storages and items in the
 * state, compare them with the static rows and refuse by throwing RuleFault. Mining and collecting
 * are timed: the start sets the player object's current and next state, and CompleteCollect later
 * moves a collected object's goods. Storages and items are held by pointers into the state, so
 * code that removes a storage or takes an item must look up again what it still uses.
 */
#include "apps/local_server/preliminary_rules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "apps/local_server/effect_rules.h"
#include "apps/local_server/event_tracking.h"
#include "apps/local_server/faction_rules.h"
#include "apps/local_server/hero_rules.h"
#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/map_rules.h"
#include "apps/local_server/move_rules.h"
#include "apps/local_server/raid_rules.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"
#include "json/json_main.h"

namespace local_server {

namespace {

// Codes of the inventory's refusals.
constexpr int32_t kItemsUnknownCode = 0;
constexpr int32_t kItemsInvalidState = 3;
constexpr int32_t kItemIsBeingCrafted = 105;
constexpr int32_t kInvalidAmount = 106;
constexpr int32_t kItemCannotBeApplied = 107;
constexpr int32_t kInvalidSlot = 110;
constexpr int32_t kItemCannotBeSwitched = 114;
constexpr int32_t kItemsHeroIsDead = 351;
constexpr int32_t kCollectObjectNotFound = 171;
constexpr int32_t kCollectBuildingNotFound = 1;
constexpr int32_t kCollectNoRepresentation = 0;
constexpr double kHeroTolerance = 0.001;

struct MoveItemPart {
  int32_t FromContainerId = 0;
  int32_t FromStorageId = 0;
  int32_t FromSlotIndex = 0;
  int32_t ToContainerId = 0;
  int32_t ToStorageId = 0;
  int32_t ToSlotIndex = 0;
  // When absent, the whole source item is asked for; CountToMove still cuts that to what the
  // target can hold. A value below 1 is refused.
  std::optional<int32_t> Count;
  std::optional<Place> PlayerPlace;
  JSON_RECORD(MoveItemPart, JF(FromContainerId, "o"), JF(FromStorageId, "s"),
              JF(FromSlotIndex, "d"), JF(ToContainerId, "k"), JF(ToStorageId, "r"),
              JF(ToSlotIndex, "n"), JF(Count, "c"), JF(PlayerPlace, "l"));
};

struct ApplyItemPart {
  int32_t ContainerId = 0;
  int32_t StorageId = 0;
  int32_t SlotIndex = 0;
  int32_t Count = 0;
  std::optional<Place> PlayerPlace;
  JSON_RECORD(ApplyItemPart, JF(ContainerId, "t"), JF(StorageId, "s"), JF(SlotIndex, "o"),
              JF(Count, "c"), JF(PlayerPlace, "p"));
};

// Mining: its record carries no power, which the server takes from the player's instrument.
struct MineResourcePart {
  int32_t SceneObjectId = 0;
  std::optional<Place> PlayerPlace;
  JSON_RECORD(MineResourcePart, JF(SceneObjectId, "i"), JF(PlayerPlace, "p"));
};

struct CollectPart {
  int32_t SceneObjectId = 0;
  std::optional<Place> PlayerPlace;
  JSON_RECORD(CollectPart, JF(SceneObjectId, "i"), JF(PlayerPlace, "p"));
};

// Opening or closing a form.
struct FormPart {
  int32_t TypeId = 0;
  JSON_RECORD(FormPart, JF(TypeId, "t"));
};

// The parts are optional and the one present selects the action. They are tested in a fixed order
// and the first one found runs alone, so a record holding both a move and a collect only moves.
struct InventoryActionRecord {
  // Mining and collecting count their duration from this time, and a move that carries a place
  // records it as the hero's last position change. Using an item does not read it.
  int64_t Time = 0;
  std::optional<MoveItemPart> MoveItem;
  std::optional<ApplyItemPart> ApplyItem;
  std::optional<MineResourcePart> MineResource;
  std::optional<CollectPart> Collect;
  std::optional<FormPart> OpenForm;
  std::optional<FormPart> CloseForm;
  JSON_RECORD(InventoryActionRecord, JF(Time, "t"), JF(MoveItem, "v"), JF(ApplyItem, "x"),
              JF(MineResource, "m"), JF(Collect, "c"), JF(OpenForm, "of"), JF(CloseForm, "cf"));
};

using SlotEnd = MoveEnd;

// Finds a storage by container and storage id or throws, so callers need no null check. The result
// refers into the state: once a storage of that container is removed the reference may be stale
// and must be looked up again.
ItemStorage& RequiredStorageIn(PlayerState& state, int32_t containerId, int32_t storageId) {
  ItemContainer* container = FindContainer(state, containerId);
  if (!container) {
    throw RuleFault(kItemsUnknownCode,
                    "Inventory with id '" + std::to_string(containerId) + "' was not found.");
  }
  ItemStorage* storage = container->Find(storageId);
  if (!storage) {
    throw RuleFault(kItemsUnknownCode,
                    "Storage with id '" + std::to_string(storageId) + "' was not found.");
  }
  return *storage;
}

// The static row behind a storage's type id. A storage of an unknown type is refused, because
// without its row neither slot types nor stack limits can be told.
const StorageTypeRow& StorageTypeOf(const ItemStorage& storage) {
  const StorageTypeRow* type = Rows().Inventory.Storage(storage.TypeId);
  if (!type) {
    throw RuleFault(kItemsUnknownCode,
                    "Storage type '" + std::to_string(storage.TypeId) + "' was not found.");
  }
  return *type;
}

const ItemTypeRow& ItemTypeOf(const Item& item) {
  const ItemTypeRow* type = Rows().Inventory.Item(item.TypeId);
  if (!type) {
    throw RuleFault(kItemsUnknownCode,
                    "Item type '" + std::to_string(item.TypeId) + "' was not found.");
  }
  return *type;
}

SlotEnd ResolveSlotEnd(PlayerState& state, int32_t containerId, int32_t storageId, int32_t index) {
  return ResolveMoveEnd(state, containerId, storageId, index);
}

// Used for the refusal texts only. A slot type without a name here, such as kUpgrade, shows as its
// number.
std::string SlotTypeName(int32_t slotType) {
  switch (slotType) {
    case slot_types::kRegular:
      return "Regular";
    case slot_types::kCrafting:
      return "Crafting";
    case slot_types::kFurniture:
      return "Furniture";
    case slot_types::kKeyhole:
      return "Keyhole";
    case slot_types::kToolbox:
      return "Toolbox";
    case slot_types::kRepair:
      return "Repair";
    case slot_types::kBackpack:
      return "Backpack";
    case slot_types::kWeapon:
      return "Weapon";
    case slot_types::kBelt:
      return "Belt";
    case slot_types::kSaddle:
      return "Saddle";
    case slot_types::kHorseshoes:
      return "Horseshoes";
    case slot_types::kFuel:
      return "Fuel";
    default:
      return std::to_string(slotType);
  }
}

// Whether slot `index` of a storage of `type` takes an item of `item`; the refusal otherwise.
void EnsureSlotAccepts(const StorageTypeRow& type, int32_t index, const ItemTypeRow& item) {
  // The type belongs to the slot's position in the storage, not to the storage as a whole, so two
  // slots of one storage can follow different rules.
  const int32_t slotType = type.SlotTypeAt(index);
  const std::string refused =
      "Cannot put " + std::to_string(item.Id) + " to slot " + SlotTypeName(slotType) + ".";
  switch (slotType) {
    case slot_types::kRegular:
    case slot_types::kUpgrade:
    case slot_types::kPvpChestStore:
    case slot_types::kPvpChestOpen:
    case slot_types::kFuel:
    case slot_types::kHorsePvpChest:
      return;
    case slot_types::kKeyhole:
      if (!item.Key) throw RuleFault(kInvalidSlot, refused);
      return;
    case slot_types::kToolbox:
      if (!item.Toolbox) throw RuleFault(kInvalidSlot, refused);
      return;
    case slot_types::kBackpack:
    case slot_types::kChest:
    case slot_types::kLegs:
    case slot_types::kHead:
    case slot_types::kGloves:
    case slot_types::kFeet:
    case slot_types::kWeapon:
    case slot_types::kBelt:
    case slot_types::kTransportBackpack:
      // Being equipment is not enough: the item must also suit this very slot type, so a piece
      // meant for the head is refused by the feet slot.
      if (!item.Equipment || !item.Equipment->IsAppropriateFor(slotType)) {
        throw RuleFault(kInvalidSlot, refused);
      }
      return;
    // A crafting slot takes nothing by a move, whatever the item.
    case slot_types::kCrafting:
      throw RuleFault(kInvalidSlot, refused);
    case slot_types::kRepair:
      throw RuleFault(kItemCannotBeSwitched,
                      "Cannot put any items to slot " + SlotTypeName(slotType) + ".");
    default:
      throw RuleFault(kInvalidSlot, "Slot of type " + SlotTypeName(slotType) + " (" +
                                        std::to_string(slotType) + ") was not processed.");
  }
}

// The stack limit depends on the item's type and on the storage it lies in, so one item can have
// different limits at the two ends of a move.
int32_t LimitIn(const Item& item, const StorageTypeRow& type) {
  return ItemTypeOf(item).MaxStackSizeIn(&type);
}

// Stacking covers two cases: an empty target, where the item simply moves in, and a target of the
// same type below its limit. With a limit of 20, a target holding 19 still stacks, while one
// holding 20 does not and leaves the choice to ShouldSwap.
bool ShouldStack(const SlotEnd& from, const SlotEnd& to) {
  if (!to.item) return true;
  if (to.item->TypeId != from.item->TypeId) return false;
  return to.item->Count() < LimitIn(*to.item, *to.type);
}

// Two items change places when each whole stack fits under the limit of the storage it goes to.
// Items of the same type swap only if the target is exactly at its limit: with a limit of 20, a
// stack of 5 moved onto one of 20 trades places with it. Nothing is split here, so a stack too
// large for the other side makes the swap impossible.
bool ShouldSwap(const SlotEnd& from, const SlotEnd& to) {
  if (!to.item) return false;
  if (to.item->TypeId == from.item->TypeId && to.item->Count() != LimitIn(*to.item, *to.type)) {
    return false;
  }
  return LimitIn(*to.item, *from.type) >= to.item->Count() &&
         LimitIn(*from.item, *to.type) >= from.item->Count();
}

// The smallest of the requested count, what the source has and the target's limit, then cut to the
// room left on the target. With 15 in the source, 12 in the target, a limit of 20 and no request,
// min(15, 20 - 12) gives 8. Reserved units take room as well: 3 reserved on the target leave 5.
int32_t CountToMove(const SlotEnd& from, const SlotEnd& to, std::optional<int32_t> requested) {
  const int32_t limit = LimitIn(*from.item, *to.type);
  const int32_t count =
      std::min({requested.value_or(from.item->Count()), from.item->Count(), limit});
  if (!to.item) return count;
  return std::min(count, limit - to.item->Count() - to.item->ReservedCount());
}

// The item's type and count stay blank for an empty slot, but the storage must be set.
std::string Describe(const SlotEnd& end) {
  const std::string type = end.item ? std::to_string(end.item->TypeId) : "";
  const std::string count = end.item ? std::to_string(end.item->Count()) : "";
  return "Item: " + type + " x " + count + ", Index: " + std::to_string(end.index) +
         ", Storage: " + std::to_string(end.storage->TypeId);
}

// Null means that the player has no current scene, and callers then skip the checks tied to a
// place in the world. A player that has a scene but no object in it is refused, so after a
// successful CurrentScene check the result is never null.
SceneObject* PlayerObject(PlayerState& state, int64_t accountId) {
  Scene* scene = state.CurrentScene(accountId);
  if (!scene) return nullptr;
  if (SceneObject* player = scene->PlayerOf(accountId)) return player;
  throw RuleFault(kItemsUnknownCode,
                  "Player with id '" + std::to_string(accountId) + "' was not found.");
}

// The object must be in the nothing state with no next state queued, so that a new action can't
// overwrite a running one. With attackAllowed an attack passes both tests, its queued next state
// included. An idle object with something queued is refused either way. MineResource applies the
// same test to the resource it mines.
void EnsurePlayerIdle(const SceneObject& player, bool attackAllowed) {
  const ObjectState& current = player.State.Current;
  const bool attacking = current.AttackHit || current.AttackEnd;
  if (!current.IsNothing() && !(attackAllowed && attacking)) {
    throw RuleFault(kItemsInvalidState, "Invalid object state: must be nothing.");
  }
  if (player.State.Next && !(attackAllowed && attacking)) {
    throw RuleFault(kItemsInvalidState, "Invalid object state: must be without next.");
  }
}

// A copy of `item` with `count` units for a free slot; the storage gives its id.
Item CopyOf(const Item& item, int32_t count) {
  // New starts the item with the values of its type, and the lines below carry over what belongs
  // to this single piece: wear, the storage a backpack owns, toolbox power, spawner charges and a
  // chest's contents. A new per-item field has to be added here too, or moving an item into a free
  // slot would reset it.
  Item copy = ItemTypeOf(item).New(count);
  copy.IsFreshlyCrafted = item.IsFreshlyCrafted;
  if (item.Equipment && copy.Equipment) {
    copy.Equipment->Durability = item.Equipment->Durability;
    if (item.Equipment->Backpack) copy.Equipment->Backpack = item.Equipment->Backpack;
  }
  if (item.Toolbox && copy.Toolbox) copy.Toolbox->Power = item.Toolbox->Power;
  if (item.Spawner) copy.Spawner = item.Spawner;
  if (item.PvpChest) copy.PvpChest = item.PvpChest;
  return copy;
}

// Takes `count` units off the item in `index`; the item goes when none are left and none are
// reserved.
void Subtract(ItemStorage& storage, int32_t index, int32_t count) {
  Item* item = storage.At(index);
  if (!item) return;
  // Taking 3 off a stack of 5 leaves 2. Taking 5 leaves 0, and the item goes unless it has
  // reserved units; then it stays in its slot as a stack of 0. The count never drops below 0, even
  // if more is asked for than is there.
  const int32_t left = item->Count() - count;
  if (left <= 0 && item->ReservedCount() == 0) {
    storage.Take(index);
    return;
  }
  if (item->Stack) item->Stack->Count = std::max(left, 0);
}

// Moves an item between two slots in one of three ways: into an empty slot, onto a stack of its
// type, or by swapping. The function's own throw statements all stand before its first write to
// the player's place, so a move they refuse has changed neither the slots nor the position. Keep
// new checks above that point.
void MoveItem(PlayerState& state, int64_t accountId, const MoveItemPart& move, int64_t now) {
  if (move.Count && *move.Count < 1) {
    throw RuleFault(kInvalidAmount, "Cannot move item: count must be positive.");
  }
  if (state.Hero.BattleParameters.IsDead) {
    throw RuleFault(kItemsHeroIsDead, "Cannot move item: hero is dead.");
  }
  SceneObject* player = PlayerObject(state, accountId);
  // A player without a current scene has no position, so idleness, place and reach are checked
  // only when its object was found.
  if (player) {
    EnsurePlayerIdle(*player, false);
    if (move.PlayerPlace) {
      ValidateNextPlayerPlace(state, *state.CurrentScene(accountId), *player, *move.PlayerPlace,
                              now);
    }
    // The two ends are given here by their ids alone, before the slots are resolved, and the place
    // is passed as null when the client sent none.
    ValidateMoveReach(state, accountId, *state.CurrentScene(accountId),
                      move.PlayerPlace ? &*move.PlayerPlace : nullptr,
                      SlotEnd{move.FromContainerId, move.FromStorageId, move.FromSlotIndex},
                      SlotEnd{move.ToContainerId, move.ToStorageId, move.ToSlotIndex});
  }
  SlotEnd from =
      ResolveSlotEnd(state, move.FromContainerId, move.FromStorageId, move.FromSlotIndex);
  SlotEnd to = ResolveSlotEnd(state, move.ToContainerId, move.ToStorageId, move.ToSlotIndex);
  if (!from.item) {
    throw RuleFault(kItemsUnknownCode,
                    "Item was not found. [ InventoryId: " + std::to_string(from.containerId) +
                        ", StorageId: " + std::to_string(from.storageId) +
                        ", Index: " + std::to_string(from.index) + " ]");
  }
  // Must be caught before the choice below: a slot compared with itself holds the same type, so a
  // stack below its limit would otherwise be stacked onto itself.
  if (from.containerId == to.containerId && from.storageId == to.storageId &&
      from.index == to.index) {
    throw RuleFault(kInvalidSlot, "Cannot move to the same slot.");
  }
  const bool stack = ShouldStack(from, to);
  // Stacking comes first and a swap is considered only when stacking is ruled out, so the two are
  // never both true.
  const bool swap = !stack && ShouldSwap(from, to);
  if (!stack && !swap) {
    throw RuleFault(kInvalidSlot, "Item cannot be moved. \n From: [ " + Describe(from) +
                                      " ] \n To: [ " + Describe(to) + " ]");
  }
  const int32_t count = CountToMove(from, to, move.Count);
  EnsureSlotAccepts(*to.type, to.index, ItemTypeOf(*from.item));
  if (swap) {
    // A swap puts the target's item into the source slot, so that slot must accept it as well.
    // Trading a worn piece for an item that can't be worn fails here.
    EnsureSlotAccepts(*from.type, from.index, ItemTypeOf(*to.item));
    for (const Item* item : {from.item, to.item}) {
      if (item->IsBeingCrafted()) {
        throw RuleFault(kItemIsBeingCrafted, "Cannot move '" + std::to_string(item->TypeId) +
                                                 "': item is being crafted.");
      }
    }
  } else if (!to.item && count < 1) {
    // Reached only for an empty target. The source can have a count of 0 when its remaining units
    // are all reserved, and copying it would leave an item of no units in the new slot.
    throw RuleFault(kInvalidAmount, "Cannot move item: count must be positive.");
  }
  ValidateMoveByStorages(state, state.CurrentScene(accountId), from, to, swap, count);

  if (player && move.PlayerPlace) {
    player->At = *move.PlayerPlace;
    state.Hero.BattleParameters.LastPositionChangedAt = now;
  }
  // Runs while the ends still describe the slots as they were before the move, because the
  // experience is reckoned from the source and the count leaving it.
  GainBenchProductsExperience(state, state.CurrentScene(accountId), from, count);
  DropMovingBackpackStorages(state, from, to);
  // Removing a storage may have moved the others: resolve both ends again.
  from = ResolveSlotEnd(state, from.containerId, from.storageId, from.index);
  to = ResolveSlotEnd(state, to.containerId, to.storageId, to.index);
  if (swap) {
    // Both items come out before either goes back in, so each Add meets an empty slot even when
    // the two ends lie in the same storage. Neither is missing here, as ShouldSwap is false for an
    // empty target.
    std::optional<Item> source = from.storage->Take(from.index);
    std::optional<Item> target = to.storage->Take(to.index);
    to.storage->Add(to.index, std::move(*source));
    from.storage->Add(from.index, std::move(*target));
  } else if (to.item) {
    // The target grows first. Subtract may take the source item out of its storage, and to.item is
    // not used after that.
    to.item->Stack->Count += count;
    Subtract(*from.storage, from.index, count);
  } else {
    // The copy has to be made before Subtract, which removes the source item when its last unit
    // leaves; from.item would then point at nothing valid.
    Item copy = CopyOf(*from.item, count);
    Subtract(*from.storage, from.index, count);
    to.storage->Add(to.index, std::move(copy));
  }
  GiveBackpacksTheirStorages(state, from, to);
}

}  // namespace

// Adds one unit of a type and tells whether it found room. Stacks are filled in all the storages
// before a free slot is opened in any: with a free slot in the pockets and a stack of 3 out of 20
// in the backpack, the backpack's stack becomes 4. Reserved units count against the limit. An
// unknown type places nothing and returns false rather than throwing.
bool PutOne(const std::vector<ItemStorage*>& storages, int32_t typeId) {
  const ItemTypeRow* row = Rows().Inventory.Item(typeId);
  if (!row) return false;
  for (ItemStorage* storage : storages) {
    const StorageTypeRow& type = StorageTypeOf(*storage);
    for (auto& [id, item] : storage->Items) {
      if (item.TypeId == typeId && item.Stack &&
          item.Count() + item.ReservedCount() < row->MaxStackSizeIn(&type)) {
        ++item.Stack->Count;
        return true;
      }
    }
  }
  for (ItemStorage* storage : storages) {
    if (std::optional<int32_t> free =
            FreeIndex(*storage, StorageTypeOf(*storage), slot_types::kRegular)) {
      storage->Add(*free, row->New(1));
      return true;
    }
  }
  return false;
}

namespace {

// Applies the recoveries of the food, then uses up the units eaten, then hands out what is left of
// them. A recovery whose time is zero acts at once and is multiplied by the count: a hunger
// recovery of 10 with 3 eaten passes 30 on to AffectedHungerRecovery. Health with a time becomes
// an effect instead.
void ApplyFood(PlayerState& state, const ApplyItemPart& use, const FoodRow& food,
               ItemStorage& storage) {
  const double n = use.Count;
  HeroSection& hero = state.Hero;
  const auto isZero = [](double value) {
    return value > -kHeroTolerance && value < kHeroTolerance;
  };
  if (isZero(food.EnergyRecoverySeconds) && !isZero(food.EnergyRecovery)) {
    // Energy is kept in the map section, not with the hero's other values, but its upper bound
    // comes from the hero's level row.
    state.Map.Energy =
        std::min(state.Map.Energy + food.EnergyRecovery * n, LevelRowOf(hero).MaxEnergy);
  }
  if (isZero(food.HealthRecoverySeconds)) {
    ChangeHealth(hero, AffectedHealthRecovery(state.Effects, food.HealthRecovery * n));
  } else {
    // One regeneration of the food's whole recovery, whatever the count eaten.
    const double ms = std::round(food.HealthRecoverySeconds * 1000.0);
    // Seconds are rounded to whole milliseconds, so 2.5 becomes 2500. The effect starts at the
    // state's NormalizationTime, as the action's own time is not handed down to here.
    ApplyEffect(state.Effects, effect_types::kHealthRegen, food.HealthRecovery,
                static_cast<int64_t>(ms), state.NormalizationTime);
  }
  if (isZero(food.HungerRecoverySeconds)) {
    RestoreHunger(hero, AffectedHungerRecovery(state.Effects, food.HungerRecovery * n), false);
  }
  if (isZero(food.ThirstRecoverySeconds)) {
    RestoreThirst(hero, AffectedThirstRecovery(state.Effects, food.ThirstRecovery * n));
  }
  if (isZero(food.CurseRecoverySeconds)) {
    // Curse is held between 0 and the level's maximum, so a negative recovery larger than the
    // present curse ends at 0.
    hero.Curse = std::clamp(hero.Curse + food.CurseRecovery * n, 0.0, LevelRowOf(hero).MaxCurse);
  }
  // The food goes before its residue is placed, so eating the last unit frees a slot that the
  // residue can take.
  Subtract(storage, use.SlotIndex, use.Count);
  if (!food.Residue) return;
  // One unit of residue is placed for the whole use. The pockets and the backpack are tried first,
  // then the storage the food came from, which may belong to another container; when that has no
  // room either, the residue is dropped without a refusal.
  if (PutOne(PocketsWithBackpack(state), *food.Residue)) return;
  PutOne({&storage}, *food.Residue);
}

// Uses food, a faction note or a reputation medal straight from its slot. The item may lie in
// whichever container FindContainer knows, not just in the player's own. Unlike a move, a use is
// allowed during an attack.
void ApplyItem(PlayerState& state, int64_t accountId, const ApplyItemPart& use) {
  if (state.Hero.BattleParameters.IsDead) {
    throw RuleFault(kItemsHeroIsDead, "Item cannot be applied: hero is dead.");
  }
  ItemStorage& storage = RequiredStorageIn(state, use.ContainerId, use.StorageId);
  Item* item = storage.At(use.SlotIndex);
  if (!item) {
    throw RuleFault(kItemsUnknownCode,
                    "Slot with index '" + std::to_string(use.SlotIndex) + "' was not found.");
  }
  SceneObject* player = PlayerObject(state, accountId);
  if (player) EnsurePlayerIdle(*player, true);
  // The request must be covered in full: asking for 3 of a stack of 2 is refused, not cut down to
  // 2.
  if (use.Count <= 0 || item->Count() < use.Count) {
    throw RuleFault(kInvalidAmount,
                    "Item cannot be applied: invalid count was specified. [ Having: " +
                        std::to_string(item->Count()) +
                        ", Requested: " + std::to_string(use.Count) + " ]");
  }
  const ItemTypeRow& type = ItemTypeOf(*item);
  if (!type.Food && !type.FactionNote && !type.FactionReputationMedal) {
    throw RuleFault(kItemCannotBeApplied, "Item cannot be applied: applier for '" +
                                              std::to_string(item->TypeId) + "' was not found.");
  }
  // The faction items refuse before they change anything; their item is used up after them.
  const auto& factions = Rows().Factions;
  const FactionRows* factionRows = factions ? &*factions : nullptr;
  if (type.FactionNote) ReadFactionNote(state, factionRows, type.Id, type.FactionNote->Type);
  if (type.FactionReputationMedal) {
    UseReputationMedal(state, factionRows, type.Id, type.FactionReputationMedal->Faction,
                       type.FactionReputationMedal->Points, use.Count);
  }
  if (player && use.PlayerPlace) player->At = *use.PlayerPlace;
  if (type.Food) ApplyFood(state, use, *type.Food, storage);
  if (type.FactionNote) Subtract(storage, use.SlotIndex, use.Count);
  if (type.FactionReputationMedal) Subtract(storage, use.SlotIndex, use.Count);
}

struct RemoveItemInput {
  int32_t ContainerId = 0;
  int32_t StorageId = 0;
  int32_t SlotIndex = 0;
  JSON_RECORD(RemoveItemInput, JF(ContainerId, "o"), JF(StorageId, "s"), JF(SlotIndex, "d"));
};

struct AddItemInput {
  int32_t TypeId = 0;
  int32_t Count = 0;
  JSON_RECORD(AddItemInput, JF(TypeId, "x"), JF(Count, "c"));
};

constexpr int32_t kStorageContainsItems = 111;

// Destroys the whole item in a slot. A backpack is a special case, since it owns a storage
// elsewhere in the same container: the bag must be empty, and it is removed along with the item.
CommandAnswer RemoveItem(PlayerState& state, const RawJson& raw) {
  const RemoveItemInput input = ReadRuleInput<RemoveItemInput>(raw);
  // Not tested for null here because RequiredStorageIn, called next with the same id, throws when
  // the container doesn't exist.
  ItemContainer* container = FindContainer(state, input.ContainerId);
  ItemStorage& storage = RequiredStorageIn(state, input.ContainerId, input.StorageId);
  Item* item = storage.At(input.SlotIndex);
  if (!item) {
    throw RuleFault(kItemsUnknownCode,
                    "Slot with index '" + std::to_string(input.SlotIndex) + "' was not found.");
  }
  const std::string type = std::to_string(item->TypeId);
  // A stack holding no finished units stands for an order in progress, so removing it would pull
  // the item away from its crafting.
  if (item->Stack && item->Stack->Count < 1) {
    throw RuleFault(kItemIsBeingCrafted, "Cannot remove '" + type + "': it is being crafted.");
  }
  std::optional<int32_t> owned;
  if (item->Equipment && item->Equipment->Backpack) owned = item->Equipment->Backpack->StorageId;
  if (owned) {
    if (const ItemStorage* bag = container->Find(*owned); bag && !bag->Items.empty()) {
      throw RuleFault(kStorageContainsItems,
                      "Cannot remove '" + type + "': its storage contains items.");
    }
    // Without this the bag's storage would stay in the container with no backpack left that names
    // it.
    container->Storages.Remove(*owned);
  }
  // The storage map may have moved: look the slot up again.
  RequiredStorageIn(state, input.ContainerId, input.StorageId).Take(input.SlotIndex);
  return {};
}

struct AppliedItemInput {
  int32_t InventoryId = 0;
  int32_t StorageId = 0;
  int32_t Index = 0;
  std::optional<Place> PlayerPlace;
  JSON_RECORD(AppliedItemInput, JF(InventoryId, "i"), JF(StorageId, "s"), JF(Index, "x"),
              JF(PlayerPlace, "p"));
};

struct PlaceItemInput {
  int32_t ContainerId = 0;
  int32_t StorageId = 0;
  int32_t SlotIndex = 0;
  Place At;
  std::optional<Place> PlayerPlace;
  JSON_RECORD(PlaceItemInput, JF(ContainerId, "c"), JF(StorageId, "s"), JF(SlotIndex, "o"),
              JF(At, "m"), JF(PlayerPlace, "p"));
};

constexpr int32_t kEventSceneAlreadyExists = 504;
constexpr int32_t kItemCannotBePlaced = 100;
constexpr int32_t kPlaceOnlyInSector = 161;

Item& RequiredItemAtIndex(ItemStorage& storage, int32_t index) {
  Item* item = storage.At(index);
  if (!item) {
    throw RuleFault(kItemsUnknownCode,
                    "Item at slot with index '" + std::to_string(index) + "' was not found.");
  }
  return *item;
}

// The checks of an item used through the server: the player, when it stands in a scene, idle or
// attacking; then it takes the place it sent.
void PlacePlayerForServerUse(PlayerState& state, int64_t accountId,
                             const std::optional<Place>& playerPlace) {
  SceneObject* player = PlayerObject(state, accountId);
  if (!player) return;
  EnsurePlayerIdle(*player, true);
  if (playerPlace) player->At = *playerPlace;
}

// Teaches the blueprint in a slot, or pays its experience if the player already knows it. One unit
// is used up in both cases. The id is added only when it is not yet in the list, which keeps the
// list free of duplicates, and only that first learning is tracked as an event.
CommandAnswer ApplyBlueprint(PlayerState& state, int64_t accountId, const RawJson& raw) {
  const AppliedItemInput input = ReadRuleInput<AppliedItemInput>(raw);
  ItemStorage& storage = RequiredStorageIn(state, input.InventoryId, input.StorageId);
  Item& item = RequiredItemAtIndex(storage, input.Index);
  const ItemTypeRow& type = ItemTypeOf(item);
  if (!type.Blueprint) {
    throw RuleFault(kItemsUnknownCode, "Item '" + std::to_string(item.TypeId) +
                                           "' cannot be applied: must be blueprint.");
  }
  const int32_t id = type.Blueprint->BlueprintId;
  const BlueprintRow* blueprint = Rows().Crafting.Blueprint(id);
  if (!blueprint) {
    throw RuleFault(kItemsUnknownCode, "Blueprint '" + std::to_string(id) + "' was not found.");
  }
  PlacePlayerForServerUse(state, accountId, input.PlayerPlace);
  std::vector<int32_t>& learnt = state.Crafting.Blueprints;
  if (std::find(learnt.begin(), learnt.end(), id) != learnt.end()) {
    GainPlayerExperience(state, blueprint->Experience);
  } else {
    learnt.push_back(id);
    TrackEvent(state, TrackedEvent::Of(TrackedEventKind::LearntBlueprint, id));
  }
  // The storage is looked up afresh, as the calls above were given the whole state and the earlier
  // reference is not relied on.
  Subtract(RequiredStorageIn(state, input.InventoryId, input.StorageId), input.Index, 1);
  return {};
}

// Opens an event location on the map in exchange for one treasure map. The scene type, its
// requirements and a free tile are all settled before the map is used up, so a player refused for
// one of these keeps it.
CommandAnswer ApplyTreasureMap(PlayerState& state, int64_t accountId, const RawJson& raw) {
  const AppliedItemInput input = ReadRuleInput<AppliedItemInput>(raw);
  ItemStorage& storage = RequiredStorageIn(state, input.InventoryId, input.StorageId);
  Item& item = RequiredItemAtIndex(storage, input.Index);
  const ItemTypeRow& type = ItemTypeOf(item);
  if (!type.TreasureMap) {
    throw RuleFault(kItemsUnknownCode, "Item '" + std::to_string(item.TypeId) +
                                           "' cannot be applied: must be treasure map.");
  }
  const int32_t sceneTypeId = type.TreasureMap->Scene;
  const std::string named = "Scene '" + std::to_string(sceneTypeId) + "' cannot be given: ";
  // A player holds at most one event scene through this path: one already among its PvE scenes
  // blocks the next, whatever its type. Scenes whose type has no static row are passed over.
  for (const Scene& scene : state.Scenes.PveScenes) {
    const SceneTypeRow* held = Rows().SceneType(scene.TypeId);
    if (held && held->IsEvent()) {
      throw RuleFault(kEventSceneAlreadyExists, named + "another event already exists.");
    }
  }
  const SceneTypeRow* event = Rows().SceneType(sceneTypeId);
  if (!event || !event->IsEvent()) {
    throw RuleFault(kItemsUnknownCode, named + "it is not an event one.");
  }
  if (!event->PveInfo->EventInfo->Manual) {
    throw RuleFault(kItemsUnknownCode, named + "it is not manual.");
  }
  // Absent, empty, null and {} all count as asking nothing. The comparison is by text, so an empty
  // object written with a space inside would be taken for a real requirement.
  const std::optional<RawJson>& requirements = event->PveInfo->EventInfo->Requirements;
  if (requirements && !requirements->Text.empty() && requirements->Text != "null" &&
      requirements->Text != "{}") {
    // This world's events ask nothing of the player; one that did could not be checked here.
    throw RuleFault(kItemsUnknownCode, named + "requirements are not satisfied.");
  }
  const std::optional<Cell> home = state.Map.PositionOf(state.Scenes.Sector.Id);
  // The search starts at the home sector's position. If the sector has no position on the map,
  // there is no cell either, and both cases end in the same refusal.
  const std::optional<Cell> cell = home ? NearestFreeEventCell(state, *home) : std::nullopt;
  if (!cell) throw RuleFault(kItemsUnknownCode, named + "no event tile is free.");
  PlacePlayerForServerUse(state, accountId, input.PlayerPlace);
  Subtract(RequiredStorageIn(state, input.InventoryId, input.StorageId), input.Index, 1);
  const Scene& location = AddLocation(state, sceneTypeId, *cell);
  return {R"({"s":)" + json::ToJsonStr(location) + R"(,"p":)" + json::ToJsonStr(*cell) +
          R"(,"q":[]})"};
}

// Turns a furniture item in a slot into an object standing in the player's home sector. The item
// is taken out only after the checks on its type, the scene and the spot have passed, and the
// object is added right after.
CommandAnswer PlaceItem(PlayerState& state, int64_t accountId, const RawJson& raw, int64_t now) {
  const PlaceItemInput input = ReadRuleInput<PlaceItemInput>(raw);
  ItemStorage& storage = RequiredStorageIn(state, input.ContainerId, input.StorageId);
  Item& item = RequiredItemAtIndex(storage, input.SlotIndex);
  const std::string quoted = "Item \"" + std::to_string(item.TypeId) + "\" ";
  if (item.IsBeingCrafted()) throw RuleFault(kItemIsBeingCrafted, quoted + "is being constructed.");
  Scene* scene = state.CurrentScene(accountId);
  if (!scene) throw RuleFault(kItemsUnknownCode, "Current scene was not found.");
  // Not null here, because the missing scene was refused just above.
  SceneObject* player = PlayerObject(state, accountId);
  const ItemTypeRow& type = ItemTypeOf(item);
  const ObjectTypeRow* representation =
      type.SceneRepresentationId ? Rows().Object(*type.SceneRepresentationId) : nullptr;
  if (!representation || !representation->Furniture) {
    throw RuleFault(kItemCannotBePlaced, quoted + "cannot be placed.");
  }
  if (scene->Id != state.Scenes.Sector.Id) {
    throw RuleFault(kPlaceOnlyInSector, "Can place furniture only in sector or wizard");
  }
  if (std::optional<RuleFault> fault = PlacementFault(*scene, *representation, input.At)) {
    throw *fault;
  }
  if (input.PlayerPlace) player->At = *input.PlayerPlace;
  // A spawner taken back from the scene keeps its charges; a freshly crafted one starts full.
  const bool keepsCharges = item.Spawner && !item.IsFreshlyCrafted;
  // The charges and the crafted mark are copied out before Take, since the item reference must not
  // be used once the item has left its storage.
  const int32_t chargesLeft = keepsCharges ? item.Spawner->ChargesLeft : 0;
  const bool freshlyCrafted = item.IsFreshlyCrafted;
  storage.Take(input.SlotIndex);
  SceneObject& placed = AddObject(*scene, *representation, input.At, now);
  if (keepsCharges && placed.Building && placed.Building->Spawner) {
    placed.Building->Spawner->ChargesLeft = chargesLeft;
  }
  // Only a piece fresh from crafting counts as built; one taken back and placed again does not.
  if (freshlyCrafted) {
    TrackedEvent built = TrackedEvent::Of(TrackedEventKind::Built, representation->Id);
    built.FurniturePlaced = true;
    TrackEvent(state, built);
  }
  return {};
}

// Gives units one at a time and stops at the first that finds no room. Asking for 5 with room for
// 3 leaves 3 placed and is still answered without a refusal. The storage pointers stay usable
// through the loop because PutOne adds items, not storages.
CommandAnswer AddItemAdmin(PlayerState& state, const RawJson& raw) {
  const AddItemInput input = ReadRuleInput<AddItemInput>(raw);
  if (!Rows().Inventory.Item(input.TypeId)) {
    throw RuleFault(kItemsUnknownCode,
                    "Item '" + std::to_string(input.TypeId) + "' was not found.");
  }
  if (input.Count <= 0) {
    throw RuleFault(kItemsUnknownCode, "Invalid count was specified, must be positive: " +
                                           std::to_string(input.Count) + ".");
  }
  const std::vector<ItemStorage*> storages = PocketsWithBackpack(state);
  for (int32_t unit = 0; unit < input.Count && PutOne(storages, input.TypeId); ++unit) {
  }
  return {std::nullopt, true};
}

constexpr int32_t kInstrumentMissing = 159;

// The player's instrument for a resource of `mining`: in the equipment, then the pockets, then the
// backpack; within a storage the one with the least durability (none counting as the most), the
// first of equal ones.
std::pair<ItemStorage*, Item*> MiningInstrument(PlayerState& state, const MiningRow& mining) {
  std::vector<ItemStorage*> storages;
  ItemContainer& container = state.Inventory.Inventory;
  for (auto& [id, storage] : container.Storages) {
    if (storage.TypeId == storage_types::kEquipment) storages.push_back(&storage);
  }
  for (ItemStorage* storage : PocketsWithBackpack(state)) storages.push_back(storage);
  // The first storage with a fitting instrument decides, and wear is compared only within it: an
  // equipped one with durability 80 is chosen over one with 5 in the pockets.
  for (ItemStorage* storage : storages) {
    Item* best = nullptr;
    for (auto& [id, item] : storage->Items) {
      if (item.IsBeingCrafted() || !mining.Chops.ContainsKey(item.TypeId)) continue;
      const auto durabilityOf = [](const Item& i) {
        return i.Equipment && i.Equipment->Durability ? *i.Equipment->Durability : INT32_MAX;
      };
      // Strictly less, so the first of equally worn instruments stays chosen. One without
      // durability counts as INT32_MAX and gives way to a worn one found later.
      if (!best || durabilityOf(item) < durabilityOf(*best)) best = &item;
    }
    if (best) return {storage, best};
  }
  return {nullptr, nullptr};
}

// Starts mining without yet taking anything from the resource or wearing the instrument. It
// records in the player's current state which resource, storage and instrument are used and with
// what power, and queues the return to idle after the level's collect time.
void MineResource(PlayerState& state, int64_t accountId, const MineResourcePart& part,
                  int64_t time) {
  Scene* scene = state.CurrentScene(accountId);
  if (!scene) throw RuleFault(kItemsUnknownCode, "Current scene was not found.");
  SceneObject* player = PlayerObject(state, accountId);
  SceneObject* resource = scene->Find(part.SceneObjectId);
  if (!resource) {
    throw RuleFault(171, "Object with '" + std::to_string(part.SceneObjectId) + "' was not found.");
  }
  EnsurePlayerIdle(*player, false);
  // The resource must be idle as well, so mining can't start on one that is already in some other
  // state.
  EnsurePlayerIdle(*resource, false);
  const ObjectTypeRow* row = Rows().Object(resource->TypeId);
  if (!row || !row->Resource || !row->Resource->Mining || !resource->Resource ||
      !resource->Resource->Mining) {
    throw RuleFault(kItemsUnknownCode,
                    "Cannot mine: '" + std::to_string(resource->TypeId) + "' is not mine.");
  }
  auto [storage, instrument] = MiningInstrument(state, *row->Resource->Mining);
  if (!instrument) {
    throw RuleFault(kInstrumentMissing,
                    "Player does not have instrument neither equipped nor in inventory.");
  }
  const std::optional<int32_t> durability =
      instrument->Equipment ? instrument->Equipment->Durability : std::nullopt;
  if (durability && *durability < 1) {  // a negative one is broken too
    throw RuleFault(kItemsInvalidState,
                    "Item " + std::to_string(instrument->TypeId) + " (" +
                        std::to_string(instrument->Id) +
                        " ) has zero durability thereby cannot be used for mining.");
  }
  if (state.Transports.MountedTransportId) {
    throw RuleFault(kItemsUnknownCode, "Invalid transport state: must be dismounted.");
  }
  // The power is bounded by the instrument's chops for this resource, the chops the resource has
  // left and the instrument's durability. With 10, 4 and 7 the result is 4, so a resource is not
  // mined past its end.
  const int32_t power =
      std::min({row->Resource->Mining->Chops.find(instrument->TypeId)->second,
                resource->Resource->Mining->ChopsRemains, durability.value_or(0)});
  if (part.PlayerPlace) player->At = *part.PlayerPlace;
  ObjectState mining;
  mining.Mining = MiningPart{resource->Id, storage->Id, instrument->Id, power};
  player->State.Current = mining;
  NextObjectState next;
  next.State = ObjectState::MakeNothing();
  next.FromTime = TimeAfter(time, LevelRowOf(state.Hero).CollectSeconds);
  player->State.Next = next;
  state.Hero.IsSneaking = false;
}

constexpr int32_t kCollectNotEnoughSpace = 109;
constexpr int32_t kCannotBeCollected = 113;

// These three tests sort what can be collected. ValidateCollect and CompleteCollect ask them in
// the same order, furniture, PvP chest, resource, so that an object is checked and collected as
// the same kind. Keep both in step when adding a kind.
bool IsFurnitureToCollect(const ObjectTypeRow& row) { return row.Furniture.has_value(); }
bool IsResourceToCollect(const ObjectTypeRow& row) {
  // A resource that must be mined is excluded; it goes through MineResource instead.
  return row.Resource.has_value() && !row.Resource->Mining;
}
bool IsPvpChestToCollect(const ObjectTypeRow& row) {
  return row.Building && row.Building->PvpChest;
}

constexpr int32_t kPvpChestLimitReached = 116;

// The scene's storage of the furniture kept in its container; none when it has none.
ItemStorage* FurnitureStorageOf(Scene& scene) {
  for (auto& [id, storage] : scene.Inventory.Storages) {
    if (storage.TypeId == storage_types::kFurniture) return &storage;
  }
  return nullptr;
}

ItemStorage* EquipmentOf(PlayerState& state) {
  for (auto& [id, storage] : state.Inventory.Inventory.Storages) {
    if (storage.TypeId == storage_types::kEquipment) return &storage;
  }
  return nullptr;
}

// Units of `typeId` that the `slotType` slots of `storage` take: onto its stacks there, then into
// its empty ones. A put into slots of a type takes any item, as the game's put plan does: what a
// slot type accepts is the item mover's rule, not the put's.
int32_t RoomInSlots(const ItemStorage& storage, int32_t slotType, int32_t typeId) {
  const StorageTypeRow& type = StorageTypeOf(storage);
  const ItemTypeRow* row = Rows().Inventory.Item(typeId);
  if (!row) return 0;
  const int32_t limit = row->MaxStackSizeIn(&type);
  // Summed in 64 bits and capped at the end, as many empty slots with a large limit could exceed a
  // 32-bit total. With a limit of 20, one empty slot and a stack of 15 with 2 reserved give 20 + 3
  // = 23; a slot holding another type adds nothing.
  int64_t room = 0;
  for (int32_t index : type.SlotsOf(slotType)) {
    const Item* item = storage.At(index);
    if (!item) {
      room += limit;
    } else if (item->TypeId == typeId && item->Stack) {
      // A stack already above the limit counts as having no room, rather than taking away from the
      // room of other slots.
      room += std::max(0, limit - item->Count() - item->ReservedCount());
    }
  }
  return static_cast<int32_t>(std::min<int64_t>(room, INT32_MAX));
}

// Puts up to `count` units of `typeId` into the `slotType` slots of `storages` in their order:
// onto the stacks of the type with room, then into empty slots of the slot type, whatever the
// item. Returns what was placed.
int32_t PutInto(const std::vector<ItemStorage*>& storages, int32_t slotType, int32_t typeId,
                int32_t count) {
  const ItemTypeRow* row = Rows().Inventory.Item(typeId);
  if (!row || count <= 0) return 0;
  // With a limit of 20, one stack of 15 and two empty slots, 30 units go 5 onto the stack, then 20
  // and 5 into the empty slots, and 30 is returned. A result below the count means that the slots
  // ran out; the caller decides what becomes of the rest.
  int32_t left = count;
  for (ItemStorage* storage : storages) {
    const StorageTypeRow& type = StorageTypeOf(*storage);
    const int32_t limit = row->MaxStackSizeIn(&type);
    for (int32_t index : type.SlotsOf(slotType)) {
      Item* item = storage->At(index);
      if (left == 0 || !item || item->TypeId != typeId || !item->Stack) continue;
      const int32_t taken =
          std::min(left, std::max(0, limit - item->Count() - item->ReservedCount()));
      item->Stack->Count += taken;
      left -= taken;
    }
  }
  for (ItemStorage* storage : storages) {
    const StorageTypeRow& type = StorageTypeOf(*storage);
    const int32_t limit = row->MaxStackSizeIn(&type);
    for (int32_t index : type.SlotsOf(slotType)) {
      if (left == 0 || storage->At(index)) continue;
      const int32_t taken = std::min(left, limit);
      storage->Add(index, row->New(taken));
      left -= taken;
    }
  }
  return count - left;
}

// Refuses a collect before it starts, by kind of object. It changes nothing and reserves no slot,
// so room found here may be gone when the collect ends, and CompleteCollect looks for it again.
void ValidateCollect(PlayerState& state, Scene& scene, const SceneObject& object,
                     const ObjectTypeRow& row) {
  if (IsFurnitureToCollect(row)) {
    ItemStorage* furniture = FurnitureStorageOf(scene);
    if (!furniture || !FreeIndex(*furniture, StorageTypeOf(*furniture), slot_types::kFurniture)) {
      throw RuleFault(kCollectNotEnoughSpace, "Cannot collect: no free slots found.");
    }
    if (scene.Id != state.Scenes.Sector.Id) {
      throw RuleFault(kCollectBuildingNotFound,
                      "Building with " + std::to_string(object.Id) + " was not found.");
    }
    if (std::optional<RuleFault> fault = RemovalFault(scene, object.Id)) throw *fault;
    if (!row.InventoryRepresentationId) {
      throw RuleFault(kCollectNoRepresentation, "Couldn't find inventory representation for [ " +
                                                    std::to_string(object.TypeId) + " ].");
    }
    return;
  }
  if (IsPvpChestToCollect(row)) {
    const std::string type = std::to_string(object.TypeId);
    if (!row.InventoryRepresentationId || !Rows().Inventory.Item(*row.InventoryRepresentationId)) {
      throw RuleFault(kCollectNoRepresentation,
                      "Couldn't find inventory representation for [ " + type + " ].");
    }
    const std::vector<ItemStorage*> carried = PocketsWithBackpack(state);
    if (std::none_of(carried.begin(), carried.end(), [&](const ItemStorage* storage) {
          return RoomInSlots(*storage, slot_types::kRegular, *row.InventoryRepresentationId) > 0;
        })) {
      throw RuleFault(kCollectNotEnoughSpace,
                      "Couldn't pickup [ " + type + " ]: there is no free space.");
    }
    // Counts the chests carried in the pockets and backpack. The limit is reached at equality:
    // with a limit of 2, a player carrying 2 can't pick up a third.
    int32_t chests = 0;
    for (const ItemStorage* storage : carried) {
      for (const auto& [id, item] : storage->Items) chests += item.PvpChest ? 1 : 0;
    }
    const RaidRows* raids = RaidRowsOf();
    if (!raids) throw RuleFault(kItemsUnknownCode, "Static raids data was not found.");
    if (chests >= raids->PlayerChestsLimit) {
      throw RuleFault(
          kPvpChestLimitReached,
          "Couldn't pickup [ " + type + " ]: hero already has [ " + std::to_string(chests) + " ].");
    }
    return;
  }
  // A resource: at least part of its items must fit the pockets and backpack, or the belt.
  const ItemStorage* loot =
      object.Storage ? scene.Inventory.Find(object.Storage->StorageId) : nullptr;
  if (!loot) {
    throw RuleFault(kItemsUnknownCode,
                    "Storage of '" + std::to_string(object.Id) + "' was not found.");
  }
  const std::vector<ItemStorage*> carried = PocketsWithBackpack(state);
  ItemStorage* equipment = EquipmentOf(state);
  for (const auto& [id, item] : loot->Items) {
    for (const ItemStorage* storage : carried) {
      // One unit of one item is enough to allow the collect; what doesn't fit is dealt with when
      // it completes. Loot with no items at all never returns here and ends in the refusal below.
      if (RoomInSlots(*storage, slot_types::kRegular, item.TypeId) > 0) return;
    }
    if (equipment && RoomInSlots(*equipment, slot_types::kBelt, item.TypeId) > 0) return;
  }
  throw RuleFault(kCollectNotEnoughSpace, "Cannot collect resources: no free space found.");
}

// Only begins the collect: it sets the player's current state to the target and queues the return
// to idle after the level's collect time. The object and its goods stay in place until
// CompleteCollect.
void StartCollect(PlayerState& state, int64_t accountId, const CollectPart& part, int64_t time) {
  Scene* scene = state.CurrentScene(accountId);
  if (!scene) throw RuleFault(kItemsUnknownCode, "Current scene was not found.");
  SceneObject* object = scene->Find(part.SceneObjectId);
  if (!object) {
    throw RuleFault(kCollectObjectNotFound,
                    "Object with '" + std::to_string(part.SceneObjectId) + "' was not found.");
  }
  SceneObject* player = PlayerObject(state, accountId);
  // The player is not null here, as the current scene was found above.
  EnsurePlayerIdle(*player, false);
  if (state.Transports.MountedTransportId) {
    throw RuleFault(kItemsUnknownCode, "Invalid transport state: must be dismounted.");
  }
  const ObjectTypeRow* row = Rows().Object(object->TypeId);
  if (!row ||
      (!IsFurnitureToCollect(*row) && !IsResourceToCollect(*row) && !IsPvpChestToCollect(*row))) {
    throw RuleFault(kCannotBeCollected, "Cannot collect: collector for '" +
                                            std::to_string(object->TypeId) + "' was not found.");
  }
  ValidateCollect(state, *scene, *object, *row);
  if (part.PlayerPlace) player->At = *part.PlayerPlace;
  ObjectState collecting;
  collecting.Collect = TargetPart{object->Id};
  player->State.Current = collecting;
  NextObjectState next;
  next.State = ObjectState::MakeNothing();
  next.FromTime = TimeAfter(time, LevelRowOf(state.Hero).CollectSeconds);
  player->State.Next = next;
}

std::string FormName(int32_t typeId) { return typeId == 1 ? "KittyPlay" : std::to_string(typeId); }

void OpenForm(PlayerState& state, const FormPart& part) {
  if (state.OpenedForms.Forms) state.OpenedForms.Forms->push_back(part.TypeId);
}

void CloseForm(PlayerState& state, const FormPart& part) {
  std::vector<int32_t>* forms = state.OpenedForms.Forms ? &*state.OpenedForms.Forms : nullptr;
  // Searches from the end, so the form of this kind opened last is the one closed. With forms 1,
  // 2, 1 open, closing 1 leaves 1, 2.
  const auto last = forms ? std::find(forms->rbegin(), forms->rend(), part.TypeId)
                          : std::vector<int32_t>::reverse_iterator{};
  if (!forms || last == forms->rend()) {
    throw RuleFault(kItemsUnknownCode, "Couldn't find opened " + FormName(part.TypeId) + " form.");
  }
  // The base of a reverse iterator points one element past the one it refers to, so it is advanced
  // by one before it is converted for erase.
  forms->erase(std::next(last).base());
}

// The goods of a PvP chest's storage in storage order: an item that does not stack keeps an entry
// of its own, the others add up by type; a worn item's durability goes as a fraction.
std::vector<StolenGood> StolenGoodsOf(const ItemStorage& storage) {
  std::vector<StolenGood> goods;
  // Goes by the slots rather than by the item table, which gives the goods their slot order. Empty
  // slots and items of unknown type are skipped.
  for (const ItemSlot& slot : storage.Slots) {
    const Item* item = storage.At(slot.Index);
    const ItemTypeRow* row = item ? Rows().Inventory.Item(item->TypeId) : nullptr;
    if (!row) continue;
    const bool stacks = row->Storable && row->Storable->MaxStackSize > 1;
    const auto same = std::find_if(goods.begin(), goods.end(), [&](const StolenGood& good) {
      return good.TypeId == item->TypeId;
    });
    // Two stacks of 20 and 5 of a stackable type become a single entry of 25. Two pieces of a type
    // that doesn't stack remain two entries, each with its own wear.
    if (stacks && same != goods.end()) {
      same->Count += item->Count();
      continue;
    }
    std::optional<double> coefficient;
    if (item->Equipment && item->Equipment->Durability) {
      // A durability of 45 becomes 0.45. Items without durability carry no value at all, rather
      // than 0 or 1.
      coefficient = *item->Equipment->Durability / 100.0;
    }
    goods.push_back(StolenGood{item->TypeId, item->Count(), coefficient});
  }
  return goods;
}

// A raider's collect of a PvP chest at `time`: one chest item of the object's goods into the
// first free regular slot of the pockets and backpack, stolen from the raid's defender, and the
// object gone. Nothing without a raid of the player's own or a free slot: the chest stays.
void CollectPvpChest(PlayerState& state, Scene& scene, const SceneObject& chest,
                     const ObjectTypeRow& row, int64_t time) {
  const ItemTypeRow* type = row.InventoryRepresentationId
                                ? Rows().Inventory.Item(*row.InventoryRepresentationId)
                                : nullptr;
  if (!type || !state.Raids.Outcome) return;
  const ItemStorage* storage =
      chest.Storage ? scene.Inventory.Find(chest.Storage->StorageId) : nullptr;
  Item item = type->New(1);
  const int64_t minutes = type->PvpChest ? type->PvpChest->ExpirationTimeMinutes : 0;
  // The goods are copied into the item while the chest's storage still exists. The expiry counts
  // from the collect's end: 60 minutes add 3600000 milliseconds, computed in 64 bits.
  item.PvpChest = PvpChestPart{state.Raids.Outcome->DefenderId,
                               storage ? StolenGoodsOf(*storage) : std::vector<StolenGood>{},
                               time + minutes * 60 * 1000};
  for (ItemStorage* carried : PocketsWithBackpack(state)) {
    for (int32_t index : StorageTypeOf(*carried).SlotsOf(slot_types::kRegular)) {
      if (carried->At(index)) continue;
      // The item is moved from at most once, as the function returns right after the first free
      // slot is filled. The object is removed only on this path.
      carried->Add(index, std::move(item));
      RemoveObject(scene, chest.Id);
      return;
    }
  }
}

}  // namespace

// Finishes the collect started by StartCollect. The target is read from the owner's current state,
// so this must run before that state gives way to the queued one; for an owner that isn't
// collecting it does nothing. It doesn't throw for lack of room: furniture and chests then stay in
// the scene, while resources lose what doesn't fit.
void CompleteCollect(PlayerState& state, Scene& scene, const SceneObject& owner, int64_t time) {
  if (!owner.State.Current.Collect) return;
  SceneObject* target = scene.Find(owner.State.Current.Collect->TargetId);
  const ObjectTypeRow* row = target ? Rows().Object(target->TypeId) : nullptr;
  if (!row) return;  // gone before its collect ended: nothing to take
  if (IsFurnitureToCollect(*row)) {
    ItemStorage* furniture = FurnitureStorageOf(scene);
    const ItemTypeRow* item = row->InventoryRepresentationId
                                  ? Rows().Inventory.Item(*row->InventoryRepresentationId)
                                  : nullptr;
    const std::optional<int32_t> index =
        furniture && item ? FreeIndex(*furniture, StorageTypeOf(*furniture), slot_types::kFurniture)
                          : std::nullopt;
    // The free slot found at the start may have been filled since. Returning here leaves the
    // furniture standing.
    if (!index) return;
    Item collected = item->New(1);
    if (target->Building && target->Building->Spawner) {
      collected.Spawner = SpawnerItemPart{target->Building->Spawner->ChargesLeft};
    }
    // RemoveObject works on the same scene whose container holds this storage, so the id is kept
    // and the storage found again afterwards. The item is built beforehand for the same reason,
    // while target is still valid.
    const int32_t furnitureId = furniture->Id;
    RemoveObject(scene, target->Id);
    scene.Inventory.Find(furnitureId)->Add(*index, std::move(collected));
    return;
  }
  if (IsPvpChestToCollect(*row)) {
    CollectPvpChest(state, scene, *target, *row, time);
    return;
  }
  if (!IsResourceToCollect(*row)) return;
  if (target->Storage) {
    ItemStorage* loot = scene.Inventory.Find(target->Storage->StorageId);
    // A copy of the slot list, because the loop takes items out of the storage it walks through.
    // The storage itself is found again each round, after TrackEvent was given the whole state.
    const std::vector<ItemSlot> slots = loot ? loot->Slots : std::vector<ItemSlot>{};
    for (const ItemSlot& slot : slots) {
      loot = scene.Inventory.Find(target->Storage->StorageId);
      const Item* item = loot->At(slot.Index);
      if (!item) continue;
      const int32_t typeId = item->TypeId;
      int32_t remains = item->Count();
      if (ItemStorage* equipment = EquipmentOf(state)) {
        // The belt is filled first and the rest goes to the pockets and backpack. Of 10 units with
        // room for 4 on the belt and 3 in the pockets, 3 remain and 7 are counted as placed.
        remains -= PutInto({equipment}, slot_types::kBelt, typeId, remains);
      }
      if (remains >= 1) {
        remains -= PutInto(PocketsWithBackpack(state), slot_types::kRegular, typeId, remains);
      }
      const int32_t placed = item->Count() - remains;
      loot->Take(slot.Index);  // what did not fit is lost
      // Reports what the player received, not what the resource held, so units lost for want of
      // room are not counted.
      TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Collected, typeId, placed));
    }
  }
  // Experience and hunger are charged once for the whole resource, however many items it gave.
  GainPlayerExperience(state, row->Resource->Experience);
  ReduceHunger(state.Hero, Rows().Hero.ResourcesGatheringHungerCost);
  RemoveObject(scene, target->Id);
}

// The names here must match those handled by ApplyInventoryCommand: one listed only here would end
// in its unknown-method refusal.
bool IsInventoryCommand(std::string_view serverMethod) {
  return serverMethod == "Inventory.RemoveItem" || serverMethod == "Inventory.Admin.AddItem" ||
         serverMethod == "Inventory.ApplyBlueprint" ||
         serverMethod == "Inventory.ApplyTreasureMap" || serverMethod == "Inventory.PlaceItem";
}

CommandAnswer ApplyInventoryCommand(PlayerState& state, int64_t accountId,
                                    std::string_view serverMethod, const RawJson& input,
                                    int64_t now) {
  if (serverMethod == "Inventory.RemoveItem") return RemoveItem(state, input);
  if (serverMethod == "Inventory.ApplyBlueprint") return ApplyBlueprint(state, accountId, input);
  if (serverMethod == "Inventory.ApplyTreasureMap") {
    return ApplyTreasureMap(state, accountId, input);
  }
  if (serverMethod == "Inventory.PlaceItem") return PlaceItem(state, accountId, input, now);
  if (serverMethod == "Inventory.Admin.AddItem") return AddItemAdmin(state, input);
  throw RuleFault(kItemsUnknownCode, "Unknown method " + std::string(serverMethod));
}

// Lists the storages in the order in which they are filled and searched: pockets first, then the
// bag of each equipped backpack. A backpack lying in the pockets adds nothing, and one whose
// storage can't be found is skipped. The pointers refer into the player's container, so don't keep
// them across a change to its set of storages.
std::vector<ItemStorage*> PocketsWithBackpack(PlayerState& state) {
  std::vector<ItemStorage*> storages;
  ItemContainer& container = state.Inventory.Inventory;
  for (auto& [id, storage] : container.Storages) {
    if (storage.TypeId == storage_types::kPockets) storages.push_back(&storage);
  }
  for (auto& [id, storage] : container.Storages) {
    if (storage.TypeId != storage_types::kEquipment) continue;
    for (auto& [itemId, item] : storage.Items) {
      if (item.Equipment && item.Equipment->Backpack) {
        if (ItemStorage* bag = container.Find(item.Equipment->Backpack->StorageId)) {
          storages.push_back(bag);
        }
      }
    }
  }
  return storages;
}

// Searches the containers a request may name: the player's own, its transports', and those of its
// sector, PvE, wizard and PvP scenes. The first match wins, so ids must differ among them. Returns
// null for an unknown id.
ItemContainer* FindContainer(PlayerState& state, int32_t containerId) {
  if (state.Inventory.Inventory.Id == containerId) return &state.Inventory.Inventory;
  if (state.Transports.Inventory.Id == containerId) return &state.Transports.Inventory;
  SceneData& scenes = state.Scenes;
  if (scenes.Sector.Inventory.Id == containerId) return &scenes.Sector.Inventory;
  for (Scene& scene : scenes.PveScenes) {
    if (scene.Inventory.Id == containerId) return &scene.Inventory;
  }
  // Goes over the addresses of the two optional scenes, so that the returned pointer leads into
  // the state and not into a copy.
  for (std::optional<Scene>* scene : {&scenes.Wizard, &scenes.Pvp}) {
    if (*scene && (*scene)->Inventory.Id == containerId) return &(*scene)->Inventory;
  }
  return nullptr;
}

// Returns false for a record that can't be read or that carries no known part, and true once a
// part was applied. A refused action does neither: its RuleFault passes through to the caller, as
// the try block covers the reading alone.
bool ApplyInventoryPreliminaryAction(PlayerState& state, int64_t accountId, const RawJson& raw) {
  std::optional<InventoryActionRecord> action;
  try {
    action = json::FromJsonStr<InventoryActionRecord>(raw.Text);
  } catch (const std::exception&) {
    return false;
  }
  if (!action) return false;
  if (action->MoveItem) {
    MoveItem(state, accountId, *action->MoveItem, action->Time);
    return true;
  }
  if (action->ApplyItem) {
    ApplyItem(state, accountId, *action->ApplyItem);
    return true;
  }
  if (action->MineResource) {
    MineResource(state, accountId, *action->MineResource, action->Time);
    return true;
  }
  if (action->Collect) {
    StartCollect(state, accountId, *action->Collect, action->Time);
    return true;
  }
  if (action->OpenForm) {
    OpenForm(state, *action->OpenForm);
    return true;
  }
  if (action->CloseForm) {
    CloseForm(state, *action->CloseForm);
    return true;
  }
  return false;
}

}  // namespace local_server
