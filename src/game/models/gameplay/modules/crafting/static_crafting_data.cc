#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::StaticCraftingData);

namespace game {

void StaticCraftingData::Cache() {
  _recipes.Clear();
  for (const auto& recipe : Recipes) {
    if (recipe) _recipes.Set(recipe->Id, recipe);
  }
  _blueprints.Clear();
  for (const auto& blueprint : Blueprints) {
    if (blueprint) _blueprints.Set(static_cast<int32_t>(blueprint->Id), blueprint);
  }
}

std::shared_ptr<const ItemRecipe> StaticCraftingData::Recipe(int32_t id) const {
  std::shared_ptr<const ItemRecipe> recipe;
  _recipes.TryGetValue(id, recipe);
  return recipe;
}

}  // namespace game

namespace game {

std::shared_ptr<const Blueprint> StaticCraftingData::Blueprint(BlueprintId id) const {
  std::shared_ptr<const game::Blueprint> blueprint;
  _blueprints.TryGetValue(static_cast<int32_t>(id), blueprint);
  return blueprint;
}

}  // namespace game
