#pragma once

// "Crafting.UpgradeRecipe": opens the next recipe of a recipe's upgrade chain, at once, and
// closes it again when the server rejects it. Nothing is paid and no blueprint is used up.

#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/ids/crafting/item_recipe_id.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct UpgradeRecipeIn final {
  ItemRecipeId RecipeId{};  // the recipe to upgrade from

  JSON_RECORD(UpgradeRecipeIn, JF(RecipeId, "r"));
};

class UpgradeRecipeCmd final : public UserLogicInputCmd<UpgradeRecipeIn> {
 public:
  using In = UpgradeRecipeIn;

  explicit UpgradeRecipeCmd(ItemRecipeId recipeId);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // The recipe exists (1 "Cannot upgrade: recipe '{0}' was not found."), then the upgrade rule's
  // reason (0).
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  void PreEdit(IGameplayModel& model, const In& input) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  UndoStatePtr<IGameplayModel> _undo;
};

}  // namespace game
