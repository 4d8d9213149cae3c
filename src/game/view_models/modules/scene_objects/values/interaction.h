#pragma once

// What the controller views report to the scene-object view models: the hero's use of an object
// (Interaction) and one attack of an actor or a trap on another object (AttackInteraction). The
// records hold copies of the places, taken when the view built them: the model's place records
// move with their objects, and the commands an interaction starts carry the place of that moment
// (a handler passes PlayerPlace.Clone() on). Plain values: the fields are set once, by the view.

#include <cstdint>

#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"

namespace game {

struct Interaction {
  Interaction(int32_t objectId, SceneObjectTypeId typeId, const SceneObjectPlace& playerPlace)
      : ObjectId(objectId), TypeId(typeId), PlayerPlace(*playerPlace.Clone()) {}

  int32_t ObjectId;              // the object used
  SceneObjectTypeId TypeId;      // its static type as the view knows it
  SceneObjectPlace PlayerPlace;  // the hero's place at the moment of the use

  // The view queue drops an input equal to the one before it in the same frame.
  friend bool operator==(const Interaction&, const Interaction&) = default;
};

struct AttackInteraction {
  AttackInteraction(int32_t ownerId, const SceneObjectPlace& ownerPlace, int32_t targetId,
                    const SceneObjectPlace& targetPlace)
      : OwnerId(ownerId),
        OwnerPlace(*ownerPlace.Clone()),
        TargetId(targetId),
        TargetPlace(*targetPlace.Clone()) {}

  int32_t OwnerId;  // the attacker
  SceneObjectPlace OwnerPlace;
  int32_t TargetId;  // the attacked object
  SceneObjectPlace TargetPlace;

  friend bool operator==(const AttackInteraction&, const AttackInteraction&) = default;
};

}  // namespace game
