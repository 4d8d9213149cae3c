/*
 * Decides whether an item may pass between two storage slots and whether the player may step to a
 * new place, and does the bookkeeping such a move brings. ResolveMoveEnd turns three ids into a
 * MoveEnd with pointers into the player's state, and the other move functions take two such ends.
 * The Validate functions leave the state as it is and refuse by throwing a RuleFault with a code
 * and a message. The backpack functions and GainBenchProductsExperience do change the state.
 * Dropping or giving a backpack storage can move the container's entries, so pointers held in a
 * MoveEnd must be resolved again afterwards.
 */
#include "apps/local_server/move_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/event_tracking.h"
#include "apps/local_server/hero_rules.h"
#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/preliminary_rules.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/transport_rules.h"
#include "base/date_time.h"
#include "base/format.h"

namespace local_server {

namespace {

// Codes carried by the RuleFaults below, next to their messages. Code 0 is shared by several
// refusals, among them failed lookups, a transport out of reach and a refused player place, so
// there only the message tells them apart.
constexpr int32_t kMoveUnknownCode = 0;
constexpr int32_t kMoveObjectInvalidState = 3;
constexpr int32_t kMoveInvalidAmount = 106;
constexpr int32_t kMoveInvalidSlot = 110;
constexpr int32_t kMoveStorageContainsItems = 111;
constexpr int32_t kMoveObjectTooFar = 150;
constexpr int32_t kMoveOwnerNotFound = 171;
constexpr int64_t kMoveTimeStepMs = 100;  // the shortest time a change of place is measured over

// Gives a reference that is always valid: an unknown type id ends in a fault instead of a null
// row, so the caller needs no check of its own.
const ItemTypeRow& MoveItemTypeOf(int32_t typeId) {
  const ItemTypeRow* row = Rows().Inventory.Item(typeId);
  if (!row) {
    throw RuleFault(kMoveUnknownCode, "Item type '" + std::to_string(typeId) + "' was not found.");
  }
  return *row;
}

// A gap as the game prints a double: the shortest form that reads back the same value.
std::string MoveGapText(double gap) {
  // The longest text "%.17g" makes of a finite double is 24 characters, such as a negative number
  // with a three-digit exponent, so 32 bytes hold it with its terminator.
  char text[32];
  // Tries one more significant digit each time until the text reads back as the same double. For
  // 2.5, one digit gives "2", which differs, and two digits give "2.5", which ends the loop.
  // Seventeen digits are enough for every finite double, so the last try is exact.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, gap);
    if (std::strtod(text, nullptr) == gap) break;
  }
  return text;
}

// A rectangle of cells, edges exclusive: what an object covers at its place.
struct MoveFootprint {
  int64_t left = 0;
  int64_t bottom = 0;
  int64_t right = 0;
  int64_t top = 0;
};

// Covers the object's cells at `place`, which need not be the place stored in the object; that
// lets a caller measure from where the player is about to be. An object without a type row or
// physics covers the single cell it stands on.
MoveFootprint MoveFootprintOf(const SceneObject& object, const Place& place) {
  const ObjectTypeRow* row = Rows().Object(object.TypeId);
  // Rounds a coordinate to its nearest cell, halves going up: 3.4 becomes 3 and 3.5 becomes 4.
  const auto cell = [](double value) { return static_cast<int64_t>(std::trunc(value + 0.5)); };
  const int64_t x = cell(place.At.X);
  const int64_t y = cell(place.At.Y);
  if (!row || !row->Physics) return {x, y, x + 1, y + 1};
  // Sizes below 1 are raised to 1, so a footprint is never empty and its right and top edges stay
  // beyond its left and bottom ones.
  const int64_t w = std::max(1, row->Physics->Width);
  const int64_t h = std::max(1, row->Physics->Height);
  // Turning a square changes nothing, so the angle is ignored and the place is its lower left
  // cell.
  if (w == h) return {x, y, x + w, y + w};
  // The place is the cell the object turns around, so the rectangle grows from it in another
  // direction at each angle. With w 3, h 2 and the place at (10, 10), angle 0 gives x 8 to 11 and
  // y 9 to 11; 90 gives x 9 to 11 and y 10 to 13; 270 gives x 10 to 12 and y 8 to 11. Other
  // angles, 180 among them, give x 10 to 13 and y 10 to 12. The fraction of an angle is dropped.
  switch (static_cast<int64_t>(std::trunc(place.Angle))) {
    case 0:
      return {x - (w - 1), y - (h - 1), x + 1, y + 1};
    case 90:
      return {x - (h - 1), y, x + 1, y + w};
    case 270:
      return {x, y - (w - 1), x + h, y + 1};
    default:
      return {x, y, x + w, y + h};
  }
}

// The gap between two footprints, measured as the game measures it: along one axis when an edge
// of the second lies within the first's span on the other axis, between the nearest corners when
// the second lies diagonally, else 0.
double MoveFootprintGap(const MoveFootprint& first, const MoveFootprint& second) {
  // Both bounds count as inside, so footprints that only share an edge line or a corner are still
  // measured along an axis.
  const auto within = [](int64_t value, int64_t low, int64_t high) {
    return value >= low && value <= high;
  };
  const auto corner = [](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const double dx = static_cast<double>(x2 - x1);
    const double dy = static_cast<double>(y2 - y1);
    return std::sqrt(dx * dx + dy * dy);
  };
  const int64_t a = first.left, e = first.bottom, c = first.right, g = first.top;
  const int64_t b = second.left, h = second.bottom, f = second.right, d = second.top;
  // The straight cases must come before the corner cases, as the corner conditions also hold for
  // some aligned footprints. With the first at x 0 to 1, y 0 to 1, a second at x 3 to 4, y 0 to 1
  // is 2 away along x. A second at x 2 to 3, y 3 to 4 has no edge within either span, so its gap
  // runs from corner (1, 1) to corner (2, 3), about 2.24.
  const bool horizontalEdgeWithin = within(d, e, g) || within(h, e, g);
  const bool verticalEdgeWithin = within(f, a, c) || within(b, a, c);
  if (b >= c && horizontalEdgeWithin) return static_cast<double>(b - c);
  if (a >= f && horizontalEdgeWithin) return static_cast<double>(a - f);
  if (h >= g && verticalEdgeWithin) return static_cast<double>(h - g);
  if (e >= d && verticalEdgeWithin) return static_cast<double>(e - d);
  if (b >= c && e >= d) return corner(c, e, b, d);
  if (a >= f && e >= d) return corner(a, e, f, d);
  if (b >= c && h >= g) return corner(c, g, b, h);
  if (a >= f && h >= g) return corner(a, g, f, h);
  return 0;
}

// The object owning the end's storage in the current scene; none outside every scene.
SceneObject* MoveSceneObjectOf(Scene* scene, const MoveEnd& end) {
  // Storage ids are compared only after the container id matches the scene's inventory, because a
  // storage id is looked up within its own container. The pointer returned points into the scene's
  // own objects.
  if (!scene || end.containerId != scene->Inventory.Id) return nullptr;
  for (auto& [id, object] : scene->Objects) {
    if (object.Storage && object.Storage->StorageId == end.storageId) return &object;
  }
  return nullptr;
}

// The object of `scene` that owns the storage: the player's object for the player's and the
// transports' containers; none when nothing in the scene owns it.
SceneObject* MoveOwnerOf(PlayerState& state, Scene& scene, SceneObject& player,
                         const MoveEnd& end) {
  // Both kinds of container stand for the player, so a move between them measures the player
  // against itself and gets a gap of 0. How near a transport is gets checked by
  // ValidateTransportEnd instead.
  if (end.containerId == state.Inventory.Inventory.Id ||
      end.containerId == state.Transports.Inventory.Id) {
    return &player;
  }
  return MoveSceneObjectOf(&scene, end);
}

// Accepts null, so the result of MoveSceneObjectOf can be passed straight in; a true answer also
// means that the pointer and its Bench may be used.
bool IsBenchObject(const SceneObject* object) {
  return object && object->Building && object->Building->Bench;
}

bool IsWorkstationObject(const SceneObject* object) {
  return object && object->Building && object->Building->IterativeWorkstation;
}

int32_t SlotTypeOf(const MoveEnd& end) { return end.type->SlotTypeAt(end.index); }

// The units of `typeId` in the storage's slots of `slotType` (every slot type for none).
int64_t StoredUnits(const MoveEnd& end, int32_t typeId, std::optional<int32_t> slotType) {
  // Summed in 64 bits, which also keeps the callers' `count + stored` from overflowing 32 bits.
  // Empty slots add nothing.
  int64_t stored = 0;
  for (const ItemSlot& slot : end.storage->Slots) {
    if (slotType && end.type->SlotTypeAt(slot.Index) != *slotType) continue;
    const Item* item = end.storage->At(slot.Index);
    if (item && item->TypeId == typeId) stored += item->Count();
  }
  return stored;
}

// The upgrade ingredient of the object's type for `typeId`; none when its type takes none.
std::optional<IngredientRow> UpgradeIngredientOf(const SceneObject& object, int32_t typeId) {
  const ObjectTypeRow* row = Rows().Object(object.TypeId);
  // Each level of the row may be absent, and each is tested before the next is read; a gap at any
  // of them means the type takes no upgrade ingredients.
  if (!row || !row->Saleable || !row->Saleable->Upgrade || !row->Saleable->Upgrade->Ingredients ||
      !row->Saleable->Upgrade->Ingredients->Ingredients) {
    return std::nullopt;
  }
  for (const IngredientRow& ingredient : *row->Saleable->Upgrade->Ingredients->Ingredients) {
    if (ingredient.ItemTypeId == typeId) return ingredient;
  }
  return std::nullopt;
}

// 110 unless the ingredient of the object's upgrade takes `count` more units than `stored`.
void EnsureUpgradeIngredientFits(const SceneObject& object, int32_t typeId, int64_t count,
                                 int64_t stored) {
  const std::optional<IngredientRow> ingredient = UpgradeIngredientOf(object, typeId);
  if (!ingredient) throw RuleFault(kMoveInvalidSlot, "Cannot put the item to workstation.");
  // The limit covers what already lies there plus what arrives. With 10 needed and 7 stored, 3
  // more are accepted, as 10 is not below 10, while 4 more are refused.
  if (ingredient->Count < count + stored) {
    throw RuleFault(kMoveInvalidSlot, "Too many ingredients supplied.");
  }
}

// A bench's Regular slots take the selected recipe's ingredients, each type in one slot.
void ValidateBenchRegularSlot(const SceneObject& bench, const MoveEnd& from, const MoveEnd& to) {
  // A recipe id without a row is treated like no selection. The moved item is read without a
  // check, so `from` must hold one.
  const std::optional<int32_t>& recipeId = bench.Building->Bench->RecipeId;
  const RecipeRow* recipe = recipeId ? Rows().Recipe(*recipeId) : nullptr;
  if (!recipe) throw RuleFault(kMoveObjectInvalidState, "Bench has no selected recipe.");
  const int32_t typeId = from.item->TypeId;
  bool isIngredient = false;
  if (recipe->Price && recipe->Price->Ingredients) {
    for (const IngredientRow& ingredient : *recipe->Price->Ingredients) {
      isIngredient = isIngredient || ingredient.ItemTypeId == typeId;
    }
  }
  if (!isIngredient) {
    throw RuleFault(kMoveInvalidSlot,
                    "Only items from selected recipe's ingredients can be moved to the bench.");
  }
  // Looks for the slot that already holds this ingredient. Adding to that same slot is fine and
  // any other target is refused; when no slot holds it, the loop ends and the move passes.
  // Shifting an ingredient to an empty Regular slot of the same bench is refused too, since its
  // old slot still holds it.
  for (const ItemSlot& slot : to.storage->Slots) {
    if (to.type->SlotTypeAt(slot.Index) != slot_types::kRegular) continue;
    const Item* item = to.storage->At(slot.Index);
    if (!item || item->TypeId != typeId) continue;
    if (slot.Index != to.index) throw RuleFault(kMoveInvalidSlot, "Only one slot can be occupied.");
    return;
  }
}

// Checks the bench as target by slot type and the bench as source for swaps. Without a scene no
// bench can be involved, so there is nothing to check.
void ValidateBenchMove(Scene* scene, const MoveEnd& from, const MoveEnd& to, int32_t count) {
  if (!scene) return;
  SceneObject* toObject = MoveSceneObjectOf(scene, to);
  if (IsBenchObject(toObject)) {
    const int32_t slotType = SlotTypeOf(to);
    if (slotType == slot_types::kRegular) ValidateBenchRegularSlot(*toObject, from, to);
    if (slotType == slot_types::kUpgrade) {
      EnsureUpgradeIngredientFits(*toObject, from.item->TypeId, count,
                                  StoredUnits(to, from.item->TypeId, slot_types::kUpgrade));
    }
  }
  // A swap would bring the target's item into the bench without the checks above, which look only
  // at the item going to `to`. An empty target or one with the same item type passes.
  if (IsBenchObject(MoveSceneObjectOf(scene, from)) && to.item &&
      to.item->TypeId != from.item->TypeId) {
    throw RuleFault(kMoveInvalidSlot, "Cannot swap items.");
  }
}

// Reads Treasure without a check, so callers must first make sure that the object has one.
void EnsureTreasureOpened(const SceneObject& treasure) {
  if (!treasure.Treasure->IsOpened) throw RuleFault(kMoveObjectInvalidState, "Chest is closed.");
}

// Tells apart three refusals: a treasure that takes no keys, a key of the wrong type (both code
// 110), and too many of the right type (code 106).
void EnsureKeyFits(const SceneObject& treasure, const MoveEnd& to, int32_t typeId, int32_t count) {
  const ObjectTypeRow* row = Rows().Object(treasure.TypeId);
  const std::string treasureName = ObjectTypeName(treasure.TypeId);
  if (!row || !row->Treasure || !row->Treasure->RequiredKeys) {
    throw RuleFault(kMoveInvalidSlot, treasureName + " doesn't need any keys.");
  }
  const RequiredKeyRow* key = nullptr;
  for (const RequiredKeyRow& candidate : *row->Treasure->RequiredKeys) {
    if (candidate.TypeId == typeId) {
      key = &candidate;
      break;
    }
  }
  if (!key) {
    throw RuleFault(kMoveInvalidSlot,
                    treasureName + " doesn't need a key of type " + std::to_string(typeId) + ".");
  }
  const int64_t stored = StoredUnits(to, typeId, slot_types::kKeyhole);
  // Keys already in the keyhole count towards the limit: with 3 required and 2 stored, 1 more
  // passes and 2 more are refused.
  if (key->Count < count + stored) {
    throw RuleFault(kMoveInvalidAmount,
                    "Too many keys of type " + std::to_string(typeId) + " were supplied for " +
                        treasureName + ". Stored count: " + std::to_string(stored) +
                        ", supplied count: " + std::to_string(count) +
                        ", expected count: " + std::to_string(key->Count) + ".");
  }
}

// Each end is checked on its own, so a move within one treasure has to pass both parts. Regular
// slots need the chest open in either direction, while keys go in only as long as it is still
// closed.
void ValidateTreasureMove(Scene* scene, const MoveEnd& from, const MoveEnd& to, bool swap,
                          int32_t count) {
  if (!scene) return;
  if (SceneObject* treasure = MoveSceneObjectOf(scene, from); treasure && treasure->Treasure) {
    const int32_t slotType = SlotTypeOf(from);
    // A swap here would put the target's item into the keyhole without EnsureKeyFits having seen
    // it. Taking keys out without a swap is not refused at this point.
    if (slotType == slot_types::kKeyhole && swap) {
      throw RuleFault(kMoveInvalidSlot, "Cannot swap keys.");
    }
    if (slotType == slot_types::kRegular) EnsureTreasureOpened(*treasure);
  }
  if (SceneObject* treasure = MoveSceneObjectOf(scene, to); treasure && treasure->Treasure) {
    const int32_t slotType = SlotTypeOf(to);
    if (slotType == slot_types::kRegular) EnsureTreasureOpened(*treasure);
    if (slotType == slot_types::kKeyhole) {
      if (treasure->Treasure->IsOpened) {
        throw RuleFault(kMoveInvalidSlot, "Cannot move keys: treasure is already opened.");
      }
      if (swap) throw RuleFault(kMoveInvalidSlot, "Cannot swap keys.");
      EnsureKeyFits(*treasure, to, from.item->TypeId, count);
    }
  }
}

// An iterative workstation only takes items in: whatever the slot, a move out of it is refused,
// and this is tested before the target is looked at.
void ValidateWorkstationMove(Scene* scene, const MoveEnd& from, const MoveEnd& to, int32_t count) {
  if (!scene) return;
  if (IsWorkstationObject(MoveSceneObjectOf(scene, from))) {
    throw RuleFault(kMoveInvalidSlot, "Cannot move from iterative workstation.");
  }
  if (SceneObject* workstation = MoveSceneObjectOf(scene, to); IsWorkstationObject(workstation)) {
    // No slot type is given, so units in every slot of the workstation count towards the
    // ingredient's limit, unlike a bench, where only the Upgrade slots do.
    EnsureUpgradeIngredientFits(*workstation, from.item->TypeId, count,
                                StoredUnits(to, from.item->TypeId, std::nullopt));
  }
}

// The transport whose storage (or whose horse bag's storage) is `storageId`, in list order.
const Transport* TransportOwning(const PlayerState& state, int32_t storageId) {
  const ItemContainer& container = state.Transports.Inventory;
  for (const Transport& transport : state.Transports.Transports) {
    if (transport.StorageId == storageId) return &transport;
    // The bag's storage lies in the same container as the transport's own, linked only through the
    // item that carries it. The transport's items are therefore searched for a backpack link to
    // `storageId`; a transport whose storage is not found is passed over.
    const ItemStorage* storage = container.Find(transport.StorageId);
    if (!storage) continue;
    for (const auto& [id, item] : storage->Items) {
      if (item.Equipment && item.Equipment->Backpack &&
          item.Equipment->Backpack->StorageId == storageId) {
        return &transport;
      }
    }
  }
  return nullptr;
}

// Whether the player stands where the transport is: in or before the scene it stands at, or on
// the journey that carries it.
bool CanReachTransport(const PlayerState& state, const Transport& transport) {
  const MapSection& map = state.Map;
  // A transport standing at a scene is judged by that scene alone, and its MovingState is then not
  // looked at. Scene id and owner must both match, since the same scene id under another owner is
  // a different place. With neither state set the transport cannot be reached.
  if (transport.AtSceneState) {
    const TransportAtScene& at = *transport.AtSceneState;
    if (map.InScene && map.InScene->SceneId == at.SceneId &&
        map.InScene->SceneOwner == at.SceneOwner) {
      return true;
    }
    return map.OutScene && map.OutScene->SceneId == at.SceneId &&
           map.OutScene->SceneOwner == at.SceneOwner;
  }
  if (transport.MovingState) {
    return map.Moving && map.Moving->TransportId && *map.Moving->TransportId == transport.Id;
  }
  return false;
}

// Ends outside the transports' container pass at once, so this can be called for both ends of any
// move.
void ValidateTransportEnd(const PlayerState& state, const MoveEnd& end) {
  if (end.containerId != state.Transports.Inventory.Id) return;
  const Transport* transport = TransportOwning(state, end.storageId);
  if (!transport) throw RuleFault(kMoveUnknownCode, "Cannot move item: transport was not found.");
  if (!CanReachTransport(state, *transport)) {
    throw RuleFault(kMoveUnknownCode, "Cannot move item: transport cannot be reached.");
  }
}

// The backpack rule for the item at `a` landing at `b`: only an empty backpack moves, never into
// its own storage.
void ValidateBackpackEnds(const MoveEnd& a, const MoveEnd& b) {
  if (!a.item || !a.item->Equipment || !a.item->Equipment->Backpack) return;
  const int32_t linked = a.item->Equipment->Backpack->StorageId;
  // Both the storage id and the container must match, as the link names a storage within the
  // item's own container. Were this let through, removing the backpack's storage would also remove
  // the slot it is moving to.
  if (b.storageId == linked && a.containerId == b.containerId) {
    throw RuleFault(kMoveInvalidSlot, "Cannot move backpack to itself.");
  }
  // A linked storage that cannot be found counts as empty and does not hold the move back.
  const ItemStorage* storage = a.container ? a.container->Find(linked) : nullptr;
  if (storage && !storage->Items.empty()) {
    throw RuleFault(kMoveStorageContainsItems, "Backpack is not empty.");
  }
}

// Resolves the slot afresh from its ids instead of using the pointers in `address`, which may be
// out of date. The storage is removed with whatever it holds, so ValidateBackpackEnds has to have
// found it empty before.
void DropBackpackStorageAt(PlayerState& state, const MoveEnd& address) {
  const MoveEnd end = ResolveMoveEnd(state, address.containerId, address.storageId, address.index);
  if (!end.item || !end.item->Equipment || !end.item->Equipment->Backpack) return;
  end.container->Storages.Remove(end.item->Equipment->Backpack->StorageId);
  // The container's dictionary may have moved its entries: find the item again.
  const MoveEnd fresh =
      ResolveMoveEnd(state, address.containerId, address.storageId, address.index);
  fresh.item->Equipment->Backpack.reset();
}

// Acts on the item lying in the slot at the time of the call. An empty slot, an item that is no
// backpack, or a backpack in a slot type it is not worn in gets no storage.
void GiveBackpackStorageAt(PlayerState& state, const MoveEnd& address) {
  const MoveEnd end = ResolveMoveEnd(state, address.containerId, address.storageId, address.index);
  if (!end.item) return;
  const ItemTypeRow& row = MoveItemTypeOf(end.item->TypeId);
  if (!row.Equipment || !row.Equipment->Backpack ||
      !row.Equipment->IsAppropriateFor(SlotTypeOf(end))) {
    return;
  }
  // Only the new id is kept, because adding a storage may move the container's entries; the item
  // is then resolved again before it is written to.
  const int32_t storageId = end.container->NewStorage(row.Equipment->Backpack->StorageTypeId).Id;
  const MoveEnd fresh =
      ResolveMoveEnd(state, address.containerId, address.storageId, address.index);
  if (!fresh.item->Equipment) fresh.item->Equipment = WearPart{};
  // Replaces a link already there without removing the storage it named, so the old link has to be
  // dropped first.
  fresh.item->Equipment->Backpack = BackpackLink{storageId};
}

// One battle number of the player on foot: the worn items' sum (the belt left out), or the hero
// level's when the items give none.
double MovePlayerNumber(const PlayerState& state, double ItemBattleRow::*item,
                        double BattleRow::*level) {
  // The two member pointers choose which number is read, one from the item rows and one from the
  // level row, so the same loop serves speed and speed boost.
  double sum = 0;
  for (const auto& [id, storage] : state.Inventory.Inventory.Storages) {
    if (storage.TypeId != storage_types::kEquipment) continue;
    const StorageTypeRow* type = Rows().Inventory.Storage(storage.TypeId);
    for (const ItemSlot& slot : storage.Slots) {
      if (type && type->SlotTypeAt(slot.Index) == slot_types::kBelt) continue;
      const Item* worn = storage.At(slot.Index);
      const ItemTypeRow* row = worn ? Rows().Inventory.Item(worn->TypeId) : nullptr;
      if (!row || !row->Equipment || !row->Equipment->BattleParameters) continue;
      sum += (*row->Equipment->BattleParameters).*item;
    }
  }
  // The sum is compared with a small tolerance because it is a floating-point total: 0.0005 counts
  // as no bonus and yields the level's number, while a clearly negative sum is kept.
  if (std::fabs(sum) >= 0.001) return sum;
  return LevelRowOf(state.Hero).Battle.*level;
}

// How fast the player may move now: the mounted transport's speed, else its own with the boost.
double MovePlayerSpeed(const PlayerState& state) {
  // Riding replaces the player's own speed and boost altogether. A mounted transport that is not
  // in the list, or has no type row, gives 0, and then any change of place is too fast.
  if (state.Transports.MountedTransportId) {
    for (const Transport& transport : state.Transports.Transports) {
      if (transport.Id != *state.Transports.MountedTransportId) continue;
      const TransportTypeRow* type = Rows().Transport.Type(transport.TypeId);
      return type ? type->MovementSpeed : 0;
    }
    return 0;
  }
  // The boost is a fraction added to the base: speed 4 with boost 0.25 gives 4 * 1.25 = 5. Each
  // number falls back to the hero level by itself, so worn items may supply one and the level the
  // other.
  return MovePlayerNumber(state, &ItemBattleRow::MovementSpeed, &BattleRow::MovementSpeed) *
         (1 + MovePlayerNumber(state, &ItemBattleRow::MovementSpeedBoost,
                               &BattleRow::MovementSpeedBoost));
}

base::DateTime MoveTimeAt(int64_t ms) {
  return base::DateTime::UnixEpoch() + base::TimeSpan::FromMilliseconds(ms);
}

}  // namespace

// On return the container, storage and type are set, while the item is null for an empty slot,
// which callers must test. The pointers hold only until the container's storages are added to or
// removed.
MoveEnd ResolveMoveEnd(PlayerState& state, int32_t containerId, int32_t storageId, int32_t index) {
  MoveEnd end{containerId, storageId, index};
  end.container = FindContainer(state, containerId);
  if (!end.container) {
    throw RuleFault(kMoveUnknownCode,
                    "Inventory with id '" + std::to_string(containerId) + "' was not found.");
  }
  end.storage = end.container->Find(storageId);
  if (!end.storage) {
    throw RuleFault(kMoveUnknownCode,
                    "Storage with id '" + std::to_string(storageId) + "' was not found.");
  }
  end.type = Rows().Inventory.Storage(end.storage->TypeId);
  if (!end.type) {
    throw RuleFault(kMoveUnknownCode,
                    "Storage type '" + std::to_string(end.storage->TypeId) + "' was not found.");
  }
  end.item = end.storage->At(index);
  return end;
}

// Finds the object behind each end and measures the gap between their footprints. The player must
// be in the scene even when neither end belongs to it.
void ValidateMoveReach(PlayerState& state, int64_t accountId, Scene& scene,
                       const Place* playerPlace, const MoveEnd& from, const MoveEnd& to) {
  SceneObject* player = scene.PlayerOf(accountId);
  if (!player) {
    throw RuleFault(kMoveUnknownCode,
                    "Player with id '" + std::to_string(accountId) + "' was not found.");
  }
  const auto owner = [&](const MoveEnd& end) -> SceneObject& {
    SceneObject* found = MoveOwnerOf(state, scene, *player, end);
    if (!found) {
      throw RuleFault(
          kMoveOwnerNotFound,
          "Storage owner was not found. [ InventoryId: " + std::to_string(end.containerId) +
              ", StorageId: " + std::to_string(end.storageId) + " ]");
    }
    return *found;
  };
  const SceneObject& first = owner(from);
  const SceneObject& second = owner(to);
  const auto placeOf = [&](const SceneObject& object) -> const Place& {
    // Compared by address, so only the player's own object takes the place handed in; without one,
    // its stored place is used like that of other objects.
    return &object == player && playerPlace ? *playerPlace : object.At;
  };
  const double gap = MoveFootprintGap(MoveFootprintOf(first, placeOf(first)),
                                      MoveFootprintOf(second, placeOf(second)));
  // A gap equal to the limit is still within reach.
  if (gap > Rows().Scene.MaxInteractionDistance) {
    throw RuleFault(kMoveObjectTooFar, "Object is too far. Distance: " + MoveGapText(gap) + ".");
  }
}

void ValidateNextPlayerPlace(const PlayerState& state, const Scene& scene,
                             const SceneObject& player, const Place& place, int64_t now) {
  const Position& to = place.At;
  // The borders themselves belong to the scene: a place at exactly SizeX or SizeY is accepted.
  if (to.X < 0 || to.Y < 0 || to.X > scene.SizeX || to.Y > scene.SizeY) {
    throw RuleFault(kMoveUnknownCode,
                    base::Format("Invalid place, outside scene X:{0},Y:{1}", to.X, to.Y));
  }
  // None: the player has not moved since it was made, so any walk was possible.
  const std::optional<int64_t>& changedAt = state.Hero.BattleParameters.LastPositionChangedAt;
  if (!changedAt) return;
  if (*changedAt > now) {
    throw RuleFault(kMoveUnknownCode, base::Format("Invalid changed at time {0:HH:mm:ss fffffff} > "
                                                   "{1:HH:mm:ss fffffff}",
                                                   MoveTimeAt(*changedAt), MoveTimeAt(now)));
  }
  // Very short intervals are stretched to 100 ms so that closely spaced requests do not look like
  // a burst of speed. A step of 0.5 made 20 ms after the last one is judged as 0.5 / 0.1 = 5, not
  // 25. The division by zero for equal times is avoided as well.
  const double seconds = static_cast<double>(std::max(now - *changedAt, kMoveTimeStepMs)) / 1000;
  const double distance = std::hypot(to.X - player.At.At.X, to.Y - player.At.At.Y);
  const double observed = distance / seconds;
  const double allowed = MovePlayerSpeed(state);
  // The average speed along the straight line is compared, and a speed equal to the allowed one
  // passes. Standing still gives 0 and passes even when the allowed speed is 0.
  if (allowed < observed) {
    throw RuleFault(
        kMoveUnknownCode,
        base::Format("User is too fast (maxSpeed: {0}, userSpeed: {1}).", allowed, observed));
  }
}

// Runs the checks in a fixed order, so a move that breaks several rules is refused with the first
// one's code and message. `from` must hold an item. With no scene the bench, treasure and
// workstation checks do nothing, but the backpack and transport checks still apply.
void ValidateMoveByStorages(PlayerState& state, Scene* scene, const MoveEnd& from,
                            const MoveEnd& to, bool swap, int32_t count) {
  ValidateBackpackEnds(from, to);
  // In a swap the target's item lands at `from`, so the backpack rule must hold in that direction
  // too.
  if (swap) ValidateBackpackEnds(to, from);
  ValidateBenchMove(scene, from, to, count);
  ValidateTreasureMove(scene, from, to, swap, count);
  ValidateWorkstationMove(scene, from, to, count);
  ValidateTransportEnd(state, from);
  ValidateTransportEnd(state, to);
}

void GainBenchProductsExperience(PlayerState& state, Scene* scene, const MoveEnd& from,
                                 int32_t count) {
  const SceneObject* bench = MoveSceneObjectOf(scene, from);
  // Only units taken from a bench's Crafting slots are products; ingredients taken back out earn
  // nothing.
  if (!IsBenchObject(bench) || SlotTypeOf(from) != slot_types::kCrafting) return;
  const std::optional<int32_t>& recipeId = bench->Building->Bench->RecipeId;
  const RecipeRow* recipe = recipeId ? Rows().Recipe(*recipeId) : nullptr;
  if (!recipe) return;
  // Tracked before the test of the recipe's count, so the crafted units are reported even when the
  // recipe gives no experience.
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Crafted, recipe->ProductId, count));
  // A recipe that makes no units per iteration gives no share of its experience.
  if (recipe->Count < 1) return;
  // Experience is shared by units taken: a recipe making 5 units for 20 experience gives 2 / 5 *
  // 20 = 8 for 2 units. The cast comes before the division, as a division of integers would give 0
  // here.
  GainPlayerExperience(
      state, static_cast<double>(count) / recipe->Count * static_cast<double>(recipe->Experience));
}

// Works on the items lying at the two addresses when called, so it belongs before the items change
// places; afterwards the links would be found at the other ends.
void DropMovingBackpackStorages(PlayerState& state, const MoveEnd& from, const MoveEnd& to) {
  DropBackpackStorageAt(state, from);
  DropBackpackStorageAt(state, to);
}

// The counterpart for after the move: whichever backpack now lies in a slot suited to it gets a
// new, separate storage, made in the container it has arrived in.
void GiveBackpacksTheirStorages(PlayerState& state, const MoveEnd& from, const MoveEnd& to) {
  GiveBackpackStorageAt(state, from);
  GiveBackpackStorageAt(state, to);
}

}  // namespace local_server
