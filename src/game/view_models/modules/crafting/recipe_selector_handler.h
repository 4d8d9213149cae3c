#pragma once

// The one selected recipe cell among a screen's recipe cells. The screen owns the handler and
// listens to RecipeChanged; the cells reach it through their records and report a tap or a
// self-selection. The selected cell is held weakly: a cell that is gone selects nothing.

#include <memory>
#include <optional>

#include "base/event_handlers.h"
#include "core/view_models/view_model.h"
#include "game/models/gameplay/ids/crafting/item_recipe_id.h"

namespace game {

// Raised with the id of the newly selected recipe.
using HandleRecipeSelection = base::MulticastEvent<ItemRecipeId>;

class IRecipeSelectorHandler {
 public:
  virtual ~IRecipeSelectorHandler() = default;
  virtual void OnRecipeSelectionChanged(
      const std::shared_ptr<core::ISelectable>& selectedRecipe) = 0;
};

class RecipeSelectorHandler final : public IRecipeSelectorHandler {
 public:
  HandleRecipeSelection RecipeChanged;

  // Deselects the previous cell when its id differs, selects the new one (again, if it was
  // already) and raises RecipeChanged with its id. A missing cell changes nothing.
  void OnRecipeSelectionChanged(const std::shared_ptr<core::ISelectable>& selectedRecipe) override;
  // Deselects and forgets the selected cell; without one, nothing.
  void ClearSelectedItem();

  // The selected cell's recipe; none when nothing is selected or the cell is gone.
  std::optional<ItemRecipeId> SelectedRecipeId() const;

 private:
  std::weak_ptr<core::ISelectable> _selectedRecipe;
};

}  // namespace game
