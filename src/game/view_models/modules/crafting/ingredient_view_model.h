#pragma once

// An ingredient of a recipe as it lies in a bench's storage: its type, the first stack's count
// against the required count, and the gestures of a drop target and a double-tap source, which
// go to the record's moving behaviour. A cell whose bench holds no stack of its type selects
// nothing: a tap deselects and hands no item, a double tap does nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/ids/crafting/item_recipe_id.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/inventory/base_interactable_item_view_model.h"

namespace game {

struct StaticData;

class IngredientParams : public InventoryParams {
 public:
  InventoryItemTypeId ItemTypeId{};
  // The count shown as required; 0: the recipe's own count.
  int32_t RequiredCount = 0;
  ItemRecipeId RecipeId{};
  // The inventory cell the player has selected; may be none.
  std::shared_ptr<IInventoryItem> SelectedItem;
  // The slot type the ingredient's items take in the target storage.
  std::optional<game::SlotTypeId> ItemPlacingSlotTypeId;
};

class IngredientViewModel : public BaseInteractableItemViewModel<IngredientParams> {
 public:
  core::StringProperty RequiredCount;
  core::StringProperty ItemNameWithCount;
  core::BoolProperty NotEnough;
  core::BoolProperty IsHighlight;
  core::BoolProperty IsSelected;

  VIEW_MODEL(IngredientViewModel, BaseInteractableItemViewModel<IngredientParams>,
             VM_FIELD(RequiredCount), VM_FIELD(ItemNameWithCount), VM_FIELD(NotEnough),
             VM_FIELD(IsHighlight), VM_FIELD(IsSelected))

  // None makes an empty cell.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const std::shared_ptr<IngredientParams>& value) override;

  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }

  void OnClick(bool isSelected) override;
  void OnDoubleClick() override;
  void OnDrop(std::shared_ptr<IItemLocation> from) override;

 protected:
  void OnDisabled() override;

 private:
  // What the cell's texts were made from: the static data set, the texts' revision, the type and
  // the recipe. A fill finding them again (a bench refreshing after a put) keeps the texts.
  struct ShownTexts {
    std::weak_ptr<const StaticData> statics;
    uint64_t revision = 0;
    InventoryItemTypeId itemTypeId{};
    ItemRecipeId recipeId{};
    std::string name;
    int32_t recipeCount = 0;
  };

  // The texts and the recipe's count, made again only when what they come from changed.
  const ShownTexts& Texts(const IngredientParams& params);
  void SetCount(const IGameplayModelReadonly& model, const ShownTexts& texts);
  bool HighligthIngredient(const IGameplayModelReadonly& model, const IInventoryItem& item) const;
  bool CanPutItem(const IItemLocation& from) const;
  // Points the record at the first Regular stack of the ingredient in the bench; false (the
  // record untouched) when the bench holds none.
  bool FindItemLocation(const IGameplayModelReadonly& model);
  bool FindItemLocation();

  std::optional<ShownTexts> _texts;
};

}  // namespace game
