#pragma once

// "Crafting.SelectRecipe": chooses the recipe a bench of the current scene works on, at once,
// and puts the former choice back when the server rejects it.

#include <cstdint>
#include <memory>
#include <optional>

#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/ids/crafting/item_recipe_id.h"
#include "json/record.h"

namespace game {

struct SceneObject;

struct SelectRecipeIn final {
  int32_t BenchId = 0;  // the bench object in the current scene
  ItemRecipeId RecipeId{};

  JSON_RECORD(SelectRecipeIn, JF(BenchId, "i"), JF(RecipeId, "r"));
};

class SelectRecipeCmd final : public UserLogicInputCmd<SelectRecipeIn> {
 public:
  using In = SelectRecipeIn;

  SelectRecipeCmd(int32_t benchId, ItemRecipeId recipeId);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // In order: the recipe exists (code 1), the current scene (0), the bench object (171), it is a
  // bench (2), the recipe names no bench, the bench's type or one of its lower levels (102), no
  // order on the bench (3), and its storage holds nothing in a Regular slot and, in its first
  // occupied Crafting slot, only the recipe's product (111).
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // Remembers the bench's recipe and selects the new one; OnObjectChanged with the bench.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // Writes the remembered recipe back; OnObjectChanged with the bench again.
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  // The bench and its recipe before PreEdit; no bench before it ran.
  std::shared_ptr<SceneObject> _bench;
  std::optional<ItemRecipeId> _oldRecipeId;
};

}  // namespace game
