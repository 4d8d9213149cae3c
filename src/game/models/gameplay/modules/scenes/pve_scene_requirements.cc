/*
 * Checks whether the player may visit a PvE location and takes the items the visit uses up.
 * Validate only reads the sector and the pockets with backpack, and reports the first unmet entry
 * as a value. Apply then withdraws the consumables and joins the undo state of each withdrawal, so
 * that the caller can reverse the whole visit cost at once.
 */
#include "game/models/gameplay/modules/scenes/pve_scene_requirements.h"

#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/undo_on_failure.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

// Turns a missing inventory into an exception, so callers can hold a plain reference. It is
// reached only when an item list is present.
SpInventoryWrapper& InventoryOf(IGameplayModel& model) {
  SpInventoryWrapper* inventory = model.User().Inventory();
  if (!inventory) {
    throw base::InvalidOperationException("PvE requirements need the player's inventory.");
  }
  return *inventory;
}

}  // namespace

std::optional<core::LogicException> PveSceneRequirements::Validate(IGameplayModel& model) const {
  if (SceneObjects) {
    SpScenesWrapper* scenes = model.User().Scenes();
    // Without scenes or a sector this stays null, and the first listed object then fails; an empty
    // list still passes.
    const SpSceneWrapper* sector = scenes ? scenes->Sector() : nullptr;
    for (const PveSceneRequirementSceneObject& entry : *SceneObjects) {
      if (sector &&
          (sector->Contains(entry.TypeId) || sector->ContainsHigherLevelOf(entry.TypeId))) {
        continue;
      }
      return core::LogicException(
          static_cast<int32_t>(ErrorCodes::Scene_RequiredSceneObjectMissing),
          "Object '{0}' is not present on sector.", entry.TypeId);
    }
  }
  if (InventoryItems) {
    const auto storages = InventoryOf(model).PocketsWithBackpack();
    for (const PveSceneRequirementInventoryItem& entry : *InventoryItems) {
      if (storages->Items().Exists(entry.TypeId)) continue;
      return core::LogicException(
          static_cast<int32_t>(ErrorCodes::Scene_RequiredInventoryItemMissing),
          "Item '{0}' is not present in inventory.", entry.TypeId);
    }
  }
  return std::nullopt;
}

UndoStatePtr<IGameplayModel> PveSceneRequirements::Apply(IGameplayModel& model) const {
  if (!InventoryItems) return UndoState::EmptyGameplay();
  SpInventoryWrapper& inventory = InventoryOf(model);
  std::shared_ptr<CompositeStorageWrapper> storages;  // taken at the first consumable
  UndoStatePtr<IGameplayModel> undo = UndoState::EmptyGameplay();
  // A missing item leaves none of the earlier ones taken.
  UndoOnFailure rollback(undo, model);
  for (const PveSceneRequirementInventoryItem& entry : *InventoryItems) {
    if (!entry.IsConsumable) continue;
    IngredientsTypeInfo ingredients;
    ingredients.With(static_cast<int32_t>(entry.TypeId), 1);
    if (!storages) storages = inventory.PocketsWithBackpack();
    UndoStatePtr<ISharedModel> taken = storages->Withdraw(ingredients, SlotTypeId::Regular);
    // The lambda holds the withdrawal's undo state by shared pointer, keeping it alive as long as
    // the joined state.
    undo = UndoState::With(undo, UndoState::Gameplay([taken](IGameplayModel& held) {
                             if (taken) taken->Undo(held);
                           }));
  }
  // Reached only after every withdrawal succeeded; dismissing earlier would leave items taken if a
  // later one threw. The event below is queued even when no entry was consumable.
  rollback.Dismiss();
  inventory.OnChanged().Enqueue();
  return undo;
}

}  // namespace game
