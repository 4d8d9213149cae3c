#pragma once

// The local server's rules of an item move that depend on where its two ends lie: the reach
// between the storages' owners in the current scene, and the storages' own rules (backpacks,
// benches, treasures, iterative workstations, transports). A refusal is a RuleFault with the
// game's code and text.

#include <cstdint>

#include "apps/local_server/player_state.h"

namespace local_server {

struct StorageTypeRow;

// One end of a move: its address and what the address holds now.
struct MoveEnd {
  int32_t containerId = 0;
  int32_t storageId = 0;
  int32_t index = 0;
  ItemContainer* container = nullptr;
  ItemStorage* storage = nullptr;
  const StorageTypeRow* type = nullptr;
  Item* item = nullptr;  // none for an empty slot
};

// Resolves the end anew: 0 "Inventory with id '…' was not found." or "Storage with id '…' was
// not found." when the address names nothing.
MoveEnd ResolveMoveEnd(PlayerState& state, int32_t containerId, int32_t storageId, int32_t index);

// The owners of both storages in `scene` stand within the interaction distance of each other:
// the player's object (at `playerPlace` when given) owns the player's and the transports'
// containers, a scene object owns its own storage. 171 when a storage has no owner in the scene;
// 150 "Object is too far. Distance: …." when the owners stand too far apart.
void ValidateMoveReach(PlayerState& state, int64_t accountId, Scene& scene,
                       const Place* playerPlace, const MoveEnd& from, const MoveEnd& to);

// The player may have walked from where it stands to `place` by `now` (ms since 1970): the place
// lies inside the scene, edges included; the last change of the player's place is not later than
// now; and the distance over the time since (at least one 100 ms step) is not above the player's
// current speed: the mounted transport's, else the worn items' (the belt left out) or, when they
// sum to none, the hero level's, each with its boost. 0 "Invalid place, outside scene …",
// "Invalid changed at time … > …" or "User is too fast (maxSpeed: …, userSpeed: …).".
void ValidateNextPlayerPlace(const PlayerState& state, const Scene& scene,
                             const SceneObject& player, const Place& place, int64_t now);

// The storages' own rules for moving `count` units (a whole item for a swap); `scene` is the
// current scene, none outside every scene.
void ValidateMoveByStorages(PlayerState& state, Scene* scene, const MoveEnd& from,
                            const MoveEnd& to, bool swap, int32_t count);

// Before the items change, inside a scene: `count` finished products taken out of a bench's
// Crafting slot give the hero count ÷ the selected recipe's Count × its Experience, raised by
// the experience effect; a recipe that makes less than one unit an iteration gives nothing. The
// products count as crafted for the player's goals either way.
void GainBenchProductsExperience(PlayerState& state, Scene* scene, const MoveEnd& from,
                                 int32_t count);

// Before the items change: a backpack at either end that owns a storage loses it (it is empty,
// as validated) and its link.
void DropMovingBackpackStorages(PlayerState& state, const MoveEnd& from, const MoveEnd& to);

// After the items changed: a backpack at either end that lies in a slot its equipment suits gets
// a new storage of its backpack storage type in that container.
void GiveBackpacksTheirStorages(PlayerState& state, const MoveEnd& from, const MoveEnd& to);

}  // namespace local_server
