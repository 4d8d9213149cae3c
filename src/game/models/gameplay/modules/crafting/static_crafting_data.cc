#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::StaticCraftingData);

namespace game {

void StaticCraftingData::Cache() {
  _recipes.Clear();
  for (const auto& recipe : Recipes) {
    if (recipe) _recipes.Set(recipe->Id, recipe);
  }
}

std::shared_ptr<const ItemRecipe> StaticCraftingData::Recipe(int32_t id) const {
  std::shared_ptr<const ItemRecipe> recipe;
  _recipes.TryGetValue(id, recipe);
  return recipe;
}

}  // namespace game
