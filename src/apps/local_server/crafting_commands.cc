#include "apps/local_server/crafting_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "apps/local_server/static_set.h"
#include "json/json_main.h"

namespace local_server {

namespace {

constexpr int32_t kCraftingUnknownCode = 0;
constexpr int32_t kCraftingObjectNotFound = 1;

struct UpgradeRecipeInput {
  int32_t RecipeId = 0;
  JSON_RECORD(UpgradeRecipeInput, JF(RecipeId, "r"));
};

bool ListsRecipeOrBlueprint(const std::vector<int32_t>& ids, int32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

CommandAnswer UpgradeRecipe(PlayerState& state, const RawJson& raw) {
  const UpgradeRecipeInput input = ReadRuleInput<UpgradeRecipeInput>(raw);
  const RecipeRow* recipe = Rows().Recipe(input.RecipeId);
  const std::string name = std::to_string(input.RecipeId);
  if (!recipe) {
    throw RuleFault(kCraftingObjectNotFound,
                    "Cannot upgrade: recipe '" + name + "' was not found.");
  }
  if (!IsRecipeOpen(state, *recipe)) {
    throw RuleFault(kCraftingUnknownCode, "Cannot upgrade: '" + name + "' is not open.");
  }
  const RecipeRow* next = recipe->NextId ? Rows().Recipe(*recipe->NextId) : nullptr;
  if (!next) {
    throw RuleFault(kCraftingUnknownCode,
                    "Cannot upgrade: '" + name + "' doesn't have next recipe.");
  }
  if (IsRecipeOpen(state, *next)) {
    throw RuleFault(kCraftingUnknownCode,
                    "Cannot upgrade: '" + std::to_string(next->Id) + "' is already open.");
  }
  if (recipe->UpgradeInfo && recipe->UpgradeInfo->Blueprints) {
    for (int32_t blueprint : *recipe->UpgradeInfo->Blueprints) {
      if (!ListsRecipeOrBlueprint(state.Crafting.Blueprints, blueprint)) {
        throw RuleFault(kCraftingUnknownCode,
                        "Cannot upgrade: not enough blueprints for '" + name + "'.");
      }
    }
  }
  state.Crafting.Recipes.push_back(next->Id);
  return {};
}

}  // namespace

bool IsRecipeOpen(const PlayerState& state, const RecipeRow& recipe) {
  if (!recipe.RequiredUserLevel || state.Hero.Level < *recipe.RequiredUserLevel) return false;
  return !recipe.PreviousId || ListsRecipeOrBlueprint(state.Crafting.Recipes, recipe.Id);
}

bool IsCraftingCommand(std::string_view serverMethod) {
  return serverMethod == "Crafting.UpgradeRecipe";
}

CommandAnswer ApplyCraftingCommand(PlayerState& state, std::string_view serverMethod,
                                   const RawJson& input) {
  if (serverMethod == "Crafting.UpgradeRecipe") return UpgradeRecipe(state, input);
  throw RuleFault(kCraftingUnknownCode, "Unknown method " + std::string(serverMethod));
}

}  // namespace local_server
