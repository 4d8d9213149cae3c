#pragma once

// A price in items: a list of ingredients, each an item type and a count. Recipes, buildings and
// upgrades pay with it; the scene model also builds lists of its own with With().

#include <cstdint>
#include <optional>
#include <vector>

#include "json/record.h"

namespace game {

struct IngredientTypeInfo final {
  int32_t ItemTypeId = 0;
  int32_t Count = 0;  // items of that type

  JSON_RECORD(IngredientTypeInfo, JF(ItemTypeId, "i"), JF(Count, "c"));
};

struct IngredientsTypeInfo final {
  std::optional<std::vector<IngredientTypeInfo>> Ingredients;

  // Appends an ingredient (making the list when missing) and returns this same record.
  IngredientsTypeInfo& With(int32_t itemTypeId, int32_t count) {
    if (!Ingredients) Ingredients.emplace();
    Ingredients->push_back(IngredientTypeInfo{itemTypeId, count});
    return *this;
  }

  JSON_RECORD(IngredientsTypeInfo, JF(Ingredients, "x"));
};

}  // namespace game
