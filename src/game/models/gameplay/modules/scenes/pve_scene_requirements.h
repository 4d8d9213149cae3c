#pragma once

// What a visit to a PvE location requires: objects in the player's sector and items in the
// player's pockets with backpack, some of which the visit uses up.

#include <memory>
#include <optional>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "json/record.h"

namespace game {

class IGameplayModel;
template <class TModel>
class IUndoState;

struct PveSceneRequirementSceneObject final {
  SceneObjectTypeId TypeId{};

  JSON_RECORD(PveSceneRequirementSceneObject, JF(TypeId, "t"));
};

struct PveSceneRequirementInventoryItem final {
  InventoryItemTypeId TypeId{};
  bool IsConsumable = false;  // the visit takes one item of the type

  JSON_RECORD(PveSceneRequirementInventoryItem, JF(TypeId, "t"), JF(IsConsumable, "b"));
};

struct PveSceneRequirements final {
  std::optional<std::vector<PveSceneRequirementSceneObject>> SceneObjects;
  std::optional<std::vector<PveSceneRequirementInventoryItem>> InventoryItems;

  // None when the visit is allowed, else why not (returned, never thrown); the model is not
  // changed. Scene objects first: each entry needs an object of its type, or of one of the
  // type's higher levels, in the player's sector (code 166); then each item entry an item of its
  // type in the pockets with backpack (code 167). The first entry that fails decides.
  std::optional<core::LogicException> Validate(IGameplayModel& model) const;
  // Takes one item of each consumable entry's type, in list order, from the Regular slots of the
  // pockets with backpack, then queues the inventory's changed event once; returns the joined
  // undo state (the empty one without an item list). Fails as the withdrawal does when an item
  // is missing: validate first.
  std::shared_ptr<const IUndoState<IGameplayModel>> Apply(IGameplayModel& model) const;

  JSON_RECORD(PveSceneRequirements, JF(SceneObjects, "l"), JF(InventoryItems, "i"));
};

}  // namespace game
