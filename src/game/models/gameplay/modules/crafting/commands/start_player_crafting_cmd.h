#pragma once

// "Crafting.StartPlayer": starts a recipe on the hero, one iteration from the pockets and the
// backpack into them (or, for furniture, into the current scene's furniture storage), at once,
// and takes it back when the server rejects it.

#include <memory>

#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/ids/crafting/item_recipe_id.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct StartPlayerCraftingIn final {
  ItemRecipeId RecipeId{};

  JSON_RECORD(StartPlayerCraftingIn, JF(RecipeId, "r"));
};

class StartPlayerCraftingCmd final : public UserLogicInputCmd<StartPlayerCraftingIn> {
 public:
  using In = StartPlayerCraftingIn;

  explicit StartPlayerCraftingCmd(ItemRecipeId recipeId);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // In order: the recipe exists (1), needs no bench (108), is open and visible (103); a
  // furniture product needs the home sector or the wizard scene (161) and room under its
  // representation's MaxCount (3); then the iteration can start (103, 104, 109).
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // Adds the order and starts its iteration.
  void PreEdit(IGameplayModel& model, const In& input) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  std::shared_ptr<CraftingOrder> _order;
  UndoStatePtr<IGameplayModel> _undo;
};

}  // namespace game
