#pragma once

// A bench's output slot: the product of the selected recipe, the count lying in the slot and the
// count to take, the crafting progress and the time left. Set reads the slot and the bench's
// order; the owner calls UpdateCraftTime on each normalization tick while the bench has an order.

#include <memory>
#include <optional>
#include <string_view>

#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/inventory/base_interactable_item_view_model.h"

namespace game {

struct ItemRecipe;
struct SceneObject;

class CraftedItemViewModel : public BaseInteractableItemViewModel<InventoryParams> {
 public:
  static constexpr std::string_view TakeKey = "l10n:workbench/oven/result-item/take#label";
  static constexpr std::string_view CraftStatusKey =
      "l10n:settings-form/effects/bench-item/item-progress#label";

  core::DoubleProperty CurrentCraftingTime;
  core::DoubleProperty MaxCraftingTime;
  core::StringProperty CraftingTimeLeft;
  core::StringProperty TakeCount;
  core::StringProperty ItemCraftStatus;
  core::BoolProperty CanTake;
  core::BoolProperty CraftInProgress;

  VIEW_MODEL(CraftedItemViewModel, BaseInteractableItemViewModel<InventoryParams>,
             VM_FIELD(CurrentCraftingTime), VM_FIELD(MaxCraftingTime), VM_FIELD(CraftingTimeLeft),
             VM_FIELD(TakeCount), VM_FIELD(ItemCraftStatus), VM_FIELD(CanTake),
             VM_FIELD(CraftInProgress))

  // Stores the record; with a bench (SceneObjectId) shows its output slot, else an empty cell.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const std::shared_ptr<InventoryParams>& value) override;
  // The order's times; nothing without a bench.
  void UpdateCraftTime(const core::GuardRef<IGameplayModelReadonly>& guard);

 private:
  void UpdateItem(const IGameplayModelReadonly& model);
  void UpdateCraftTime(const IGameplayModelReadonly& model);
  std::shared_ptr<const ItemRecipe> Recipe(std::optional<ItemRecipeId> id) const;
  // The record's bench in the current scene, or null.
  std::shared_ptr<SceneObject> Bench(const IGameplayModelReadonly& model) const;
};

}  // namespace game
