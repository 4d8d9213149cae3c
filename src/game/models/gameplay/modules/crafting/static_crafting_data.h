#pragma once

// The crafting section of the static data: the recipes and the blueprints, with lookups by id
// built by Cache().

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/modules/crafting/blueprint_id.h"
#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "json/record.h"

namespace game {

// One recipe row.
struct ItemRecipe {
  int32_t Id = 0;
  int32_t ProductId = 0;      // the item type produced
  int32_t Count = 0;          // product units per iteration
  IngredientsTypeInfo Price;  // the ingredients one iteration consumes
  // The scene object type of the bench that crafts it; none for a recipe the hero crafts.
  std::optional<int32_t> Bench;
  double ConstructionSeconds = 0;  // one iteration, before bench acceleration
  int32_t Experience = 0;          // the hero's, per finished iteration of a hero recipe

  JSON_RECORD(ItemRecipe, JF(Id, "d"), JF(ProductId, "r"), JF(Count, "a"), JF(Price, "i"),
              JF(Bench, "b"), JF(ConstructionSeconds, "c"), JF(Experience, "x"));
};

// A blueprint row.
struct Blueprint {
  BlueprintId Id{};
  double Experience = 0;  // the hero gains for a copy of a blueprint already learnt

  JSON_RECORD(Blueprint, JF(Id, "i"), JF(Experience, "x"));
};

struct StaticCraftingData {
  std::vector<std::shared_ptr<ItemRecipe>> Recipes;
  std::vector<std::shared_ptr<game::Blueprint>> Blueprints;

  // Builds the lookups by recipe id and by blueprint id (a later row of the same id wins).
  void Cache();
  // The recipe of the id, or null; valid once Cache() ran.
  std::shared_ptr<const ItemRecipe> Recipe(int32_t id) const;
  // The blueprint of the id, or null; valid once Cache() ran.
  std::shared_ptr<const game::Blueprint> Blueprint(BlueprintId id) const;

  JSON_RECORD_DECL(StaticCraftingData, JF(Recipes, "r"), JF(Blueprints, "u"));

 private:
  base::Dictionary<int32_t, std::shared_ptr<const ItemRecipe>> _recipes;
  base::Dictionary<int32_t, std::shared_ptr<const game::Blueprint>> _blueprints;
};

}  // namespace game
