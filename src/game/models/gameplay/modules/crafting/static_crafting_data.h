#pragma once

// The crafting section of the static data: the recipes with their upgrade chains, the blueprints
// and the boost price constants, with lookups by id built by Cache().

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/dictionary.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/ids/crafting/blueprint_id.h"
#include "game/models/gameplay/ids/crafting/item_recipe_id.h"
#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "json/record.h"

namespace game {

class IStaticDataService;
struct InventoryItemType;
struct StaticData;

struct UpgradeItemRecipeInfo final {
  std::vector<int32_t> Blueprints;  // all must be learnt to open the next recipe

  JSON_RECORD(UpgradeItemRecipeInfo, JF(Blueprints, "b"));
};

struct DescriptionItemRecipeInfo final {
  LocalizedText Short;
  LocalizedText Full;
  LocalizedText Special;  // the text of a special recipe
  std::vector<LocalizedText> Features;

  JSON_RECORD(DescriptionItemRecipeInfo, JF(Short, "s"), JF(Full, "f"), JF(Special, "p"),
              JF(Features, "l"));
};

// One recipe row.
struct ItemRecipe {
  ItemRecipeId Id{};
  int32_t ProductId = 0;      // the item type produced
  int32_t Count = 0;          // product units per iteration
  IngredientsTypeInfo Price;  // the ingredients one iteration consumes
  // The scene object type of the bench that crafts it; none for a recipe the hero crafts.
  std::optional<int32_t> Bench;
  // The hero's level from which the recipe is open; none: it never opens by level.
  std::optional<int32_t> RequiredUserLevel;
  double ConstructionSeconds = 0;          // one iteration, before bench acceleration
  int32_t Experience = 0;                  // the hero's, per finished iteration of a hero recipe
  std::optional<ItemRecipeId> NextId;      // the upgraded recipe of the chain
  std::optional<ItemRecipeId> PreviousId;  // the recipe this one upgrades
  std::shared_ptr<UpgradeItemRecipeInfo> UpgradeInfo;  // the blueprints that open NextId
  std::shared_ptr<DescriptionItemRecipeInfo> Description;
  bool IsVisible = false;  // the hero may craft it only when set
  bool IsSpecial = false;

  bool HasNext() const noexcept { return NextId.has_value(); }
  bool HasPrevious() const noexcept { return PreviousId.has_value(); }
  // The product's item type row, or null.
  std::shared_ptr<const InventoryItemType> Product(const IStaticDataService& service) const;
  // The recipe of NextId (PreviousId), or null.
  std::shared_ptr<const ItemRecipe> Next(const StaticData& staticData) const;
  std::shared_ptr<const ItemRecipe> Previous(const StaticData& staticData) const;
  // The number of Previous steps to the first recipe of the chain (which has level 0); the walk
  // ends at a missing row. InvalidOperationException "Recipe chain of '{0}' has a cycle." when the
  // chain loops.
  int32_t Level(const StaticData& staticData) const;
  // Every ingredient count and the product count are at least 1.
  bool HasValidCounts() const noexcept;

  JSON_RECORD(ItemRecipe, JF(Id, "d"), JF(ProductId, "r"), JF(Count, "a"), JF(Price, "i"),
              JF(Bench, "b"), JF(RequiredUserLevel, "l"), JF(ConstructionSeconds, "c"),
              JF(Experience, "x"), JF(NextId, "n"), JF(PreviousId, "p"), JF(UpgradeInfo, "u"),
              JF(Description, "w"), JF(IsVisible, "v"), JF(IsSpecial, "e"));
};

// A blueprint row.
struct Blueprint {
  BlueprintId Id{};
  double Experience = 0;  // the hero gains for a copy of a blueprint already learnt

  JSON_RECORD(Blueprint, JF(Id, "i"), JF(Experience, "x"));
};

struct StaticCraftingData {
  std::optional<std::vector<std::shared_ptr<ItemRecipe>>> Recipes;
  std::optional<std::vector<std::shared_ptr<game::Blueprint>>> Blueprints;
  double BoostCrystalsPerSecond = 0;  // crystals per second of crafting time a boost skips
  double MinBoostCrystals = 0;        // the least boost price

  // Builds the lookups by recipe id and by blueprint id (an empty blueprint table without the
  // list). InvalidOperationException without a recipe list and when two recipes or two
  // blueprints share an id.
  void Cache();
  // The recipe of the id, or null (also for no id); valid once Cache() ran.
  std::shared_ptr<const ItemRecipe> Recipe(ItemRecipeId id) const;
  std::shared_ptr<const ItemRecipe> Recipe(std::optional<ItemRecipeId> id) const;
  std::shared_ptr<const ItemRecipe> Recipe(int32_t id) const {
    return Recipe(static_cast<ItemRecipeId>(id));
  }
  // The blueprint of the id, or null; valid once Cache() ran.
  std::shared_ptr<const game::Blueprint> Blueprint(BlueprintId id) const;
  // The first recipe in list order whose upgrade lists the blueprint, or null.
  std::shared_ptr<const ItemRecipe> RecipeThatRequires(BlueprintId blueprintId) const;
  // The number of recipe rows.
  size_t RecipesCount() const noexcept { return Recipes ? Recipes->size() : 0; }

  JSON_RECORD_DECL(StaticCraftingData, JF(Recipes, "r"), JF(Blueprints, "u"),
                   JF(BoostCrystalsPerSecond, "b"), JF(MinBoostCrystals, "m"));

 private:
  base::Dictionary<int32_t, std::shared_ptr<const ItemRecipe>> _recipes;
  base::Dictionary<int32_t, std::shared_ptr<const game::Blueprint>> _blueprints;
};

// The recipe of the id in the current static data's crafting section, or null.
std::shared_ptr<const ItemRecipe> AsType(ItemRecipeId id, const IStaticDataService& service);

}  // namespace game
