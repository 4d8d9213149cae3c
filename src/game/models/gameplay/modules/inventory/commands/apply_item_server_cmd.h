#pragma once

// What the server commands that use up one item of a slot where the player stands (a blueprint,
// a treasure map) share: their input, the item's lookup, the checks of the player in the current
// scene and the player's move to the given place.

#include <cstdint>
#include <memory>

#include "base/date_time.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct InventoryItem;

struct ApplyItemServerIn final {
  int32_t InventoryId = 0;
  int32_t StorageId = 0;
  int32_t Index = 0;                              // the slot's index
  std::shared_ptr<SceneObjectPlace> PlayerPlace;  // where the player stands; may be null

  JSON_RECORD(ApplyItemServerIn, JF(InventoryId, "i"), JF(StorageId, "s"), JF(Index, "x"),
              JF(PlayerPlace, "p"));
};

// The item at the input's slot, by the Required lookups of the container, the storage and the
// item at the index (their LogicExceptions of code 0).
std::shared_ptr<InventoryItem> RequiredServerAppliedItem(const IGameplayModelReadonly& model,
                                                         const ApplyItemServerIn& input);

// With a current scene that holds the player's object, at `now`: the player's state is nothing
// without next, or an attack (code 3); the place (the input's, else the player's own) is a valid
// next place; the object that owns the addressed storage is within reach of the player at that
// place (150), at the same place when it is the player's own object. 171 "Storage owner was not
// found. [ InventoryId: {0}, StorageId: {1} ]" when no object of the scene owns the storage.
// Nothing without a current scene or a player's object in it.
void ValidateServerAppliedItemReach(const IGameplayModelReadonly& model,
                                    const ApplyItemServerIn& input, base::DateTime now);

// With a current scene, the player's object moves to the input's place at `now`; the undo puts
// it back. Nothing, and no undo, without a scene, a place or a player's object.
UndoStatePtr<IGameplayModel> TrySetServerAppliedItemPlayerPlace(IGameplayModel& model,
                                                                const ApplyItemServerIn& input,
                                                                base::DateTime now);

}  // namespace game
