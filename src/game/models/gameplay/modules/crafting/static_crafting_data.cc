/*
 * Answers lookups over the crafting rows: Cache() turns the recipe and blueprint lists into tables
 * keyed by the numeric id, and the Recipe() and Blueprint() overloads read those tables. An
 * ItemRecipe holds only the ids of its neighbours, so Next(), Previous() and Level() go back
 * through the static data's crafting section for each step. Cache() therefore has to run before
 * any chain walk or lookup by id; RecipeThatRequires() and RecipesCount() read the lists directly
 * and do not depend on it.
 */
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"

#include <algorithm>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/record_define.h"

// The lookup tables are not among the record's JSON fields, so reading a record does not fill
// them; Cache() does.
JSON_RECORD_DEFINE(game::StaticCraftingData);

namespace game {

std::shared_ptr<const InventoryItemType> ItemRecipe::Product(
    const IStaticDataService& service) const {
  return AsType(static_cast<InventoryItemTypeId>(ProductId), service);
}

// The end of a chain needs no check here: an empty NextId selects the optional overload of
// Recipe(), which returns null.
std::shared_ptr<const ItemRecipe> ItemRecipe::Next(const StaticData& staticData) const {
  return staticData.Crafting ? staticData.Crafting->Recipe(NextId) : nullptr;
}

std::shared_ptr<const ItemRecipe> ItemRecipe::Previous(const StaticData& staticData) const {
  return staticData.Crafting ? staticData.Crafting->Recipe(PreviousId) : nullptr;
}

// Walks back row by row. In a chain 1, 2, 3 of three rows, recipe 3 steps to 2 (level 1), then to
// 1 (level 2), finds no previous and returns 2.
int32_t ItemRecipe::Level(const StaticData& staticData) const {
  const size_t limit = staticData.Crafting ? staticData.Crafting->RecipesCount() : 0;
  int32_t level = 0;
  std::shared_ptr<const ItemRecipe> previous = Previous(staticData);
  while (previous) {
    // A chain without a loop has at most RecipesCount() - 1 steps, so reaching the row count while
    // a previous row remains proves a cycle. With two rows pointing at each other, level reaches 2
    // and the next pass throws.
    if (static_cast<size_t>(level) >= limit) {
      throw base::InvalidOperationException(base::Format("Recipe chain of '{0}' has a cycle.", Id));
    }
    ++level;
    previous = previous->Previous(staticData);
  }
  return level;
}

bool ItemRecipe::HasValidCounts() const noexcept {
  if (Count < 1) return false;
  // A price without a list is valid, and so is an empty list, since all_of is true for no
  // elements; a single ingredient with count 0 fails the recipe.
  if (!Price.Ingredients) return true;
  return std::all_of(Price.Ingredients->begin(), Price.Ingredients->end(),
                     [](const IngredientTypeInfo& ingredient) { return ingredient.Count >= 1; });
}

void StaticCraftingData::Cache() {
  if (!Recipes) throw base::InvalidOperationException("Crafting data has no recipe list.");
  // Cleared first, so that running Cache() again rebuilds the table instead of reporting every row
  // as a duplicate.
  _recipes.Clear();
  for (const auto& recipe : *Recipes) {
    if (!recipe) continue;
    if (_recipes.ContainsKey(static_cast<int32_t>(recipe->Id))) {
      throw base::InvalidOperationException(
          base::Format("Recipe '{0}' is listed twice in the crafting data.", recipe->Id));
    }
    _recipes.Set(static_cast<int32_t>(recipe->Id), recipe);
  }
  // Must stay ahead of the return below, or blueprints of an earlier run would remain when the
  // list is absent.
  _blueprints.Clear();
  if (!Blueprints) return;
  for (const auto& blueprint : *Blueprints) {
    if (!blueprint) continue;
    if (_blueprints.ContainsKey(static_cast<int32_t>(blueprint->Id))) {
      throw base::InvalidOperationException(
          base::Format("Blueprint '{0}' is listed twice in the crafting data.", blueprint->Id));
    }
    _blueprints.Set(static_cast<int32_t>(blueprint->Id), blueprint);
  }
}

std::shared_ptr<const ItemRecipe> StaticCraftingData::Recipe(ItemRecipeId id) const {
  std::shared_ptr<const ItemRecipe> recipe;
  _recipes.TryGetValue(static_cast<int32_t>(id), recipe);
  return recipe;
}

std::shared_ptr<const ItemRecipe> StaticCraftingData::Recipe(std::optional<ItemRecipeId> id) const {
  return id ? Recipe(*id) : nullptr;
}

std::shared_ptr<const game::Blueprint> StaticCraftingData::Blueprint(BlueprintId id) const {
  std::shared_ptr<const game::Blueprint> blueprint;
  _blueprints.TryGetValue(static_cast<int32_t>(id), blueprint);
  return blueprint;
}

// Scans all rows on each call; rows that are null or have no upgrade info are passed over.
std::shared_ptr<const ItemRecipe> StaticCraftingData::RecipeThatRequires(
    BlueprintId blueprintId) const {
  if (!Recipes) return nullptr;
  const auto wanted = static_cast<int32_t>(blueprintId);
  for (const auto& recipe : *Recipes) {
    if (!recipe || !recipe->UpgradeInfo) continue;
    const auto& listed = recipe->UpgradeInfo->Blueprints;
    if (std::find(listed.begin(), listed.end(), wanted) != listed.end()) return recipe;
  }
  return nullptr;
}

std::shared_ptr<const ItemRecipe> AsType(ItemRecipeId id, const IStaticDataService& service) {
  const std::shared_ptr<const StaticData> data = service.Data();
  return data && data->Crafting ? data->Crafting->Recipe(id) : nullptr;
}

}  // namespace game
