#pragma once

// A recipe cell of a bench's craft panel: the recipe cell's product data and selection, the time
// of one crafting on that bench, the bench level the recipe needs, whether the bench crafts it now
// and whether its product waits in the bench's output slot. The cell forgets its record when
// disabled; a cell whose bench has left the scene keeps its last values.

#include <memory>
#include <string_view>

#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/view_models/modules/crafting/recipe_view_model.h"

namespace game {

struct SceneObject;

class BenchRecipeViewModel : public RecipeViewModel {
 public:
  static constexpr std::string_view BenchLevelKey = "l10n:workbench/craft/recipe-item/level#label";

  core::StringProperty CraftingTime;
  core::StringProperty BenchLevel;
  core::BoolProperty IsCraftInProgress;
  core::BoolProperty HasItems;
  core::BoolProperty CanCraftOnBench;

  VIEW_MODEL(BenchRecipeViewModel, RecipeViewModel, VM_FIELD(CraftingTime), VM_FIELD(BenchLevel),
             VM_FIELD(IsCraftInProgress), VM_FIELD(HasItems), VM_FIELD(CanCraftOnBench))

 protected:
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void OnDisabled() override;

 private:
  void UpdateWorkbenchState(const IGameplayModelReadonly& model, const ItemRecipe& recipe,
                            const SceneObject& bench);
};

}  // namespace game
