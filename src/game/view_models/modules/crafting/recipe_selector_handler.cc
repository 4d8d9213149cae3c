/*
 * Moves the selection mark from the old recipe cell to the new one before listeners hear of the
 * change.
 */
#include "game/view_models/modules/crafting/recipe_selector_handler.h"

namespace game {

void RecipeSelectorHandler::OnRecipeSelectionChanged(
    const std::shared_ptr<core::ISelectable>& selectedRecipe) {
  if (!selectedRecipe) return;
  // Compares ids, not pointers, so another cell of the same recipe takes over without the old one
  // being deselected.
  if (auto previous = _selectedRecipe.lock(); previous && previous->Id() != selectedRecipe->Id())
    previous->SetSelected(false);
  // Stored before the event, so a listener asking for SelectedRecipeId gets the new recipe.
  _selectedRecipe = selectedRecipe;
  selectedRecipe->SetSelected(true);
  RecipeChanged.Raise(static_cast<ItemRecipeId>(selectedRecipe->Id()));
}

void RecipeSelectorHandler::ClearSelectedItem() {
  auto selected = _selectedRecipe.lock();
  _selectedRecipe.reset();
  if (selected) selected->SetSelected(false);
}

std::optional<ItemRecipeId> RecipeSelectorHandler::SelectedRecipeId() const {
  auto selected = _selectedRecipe.lock();
  if (!selected) return std::nullopt;
  return static_cast<ItemRecipeId>(selected->Id());
}

}  // namespace game
