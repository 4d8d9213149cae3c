/*
 * Shows how many blueprints of a recipe's previous level are learnt, as a bit flag and a formatted
 * text, and fills a special recipe's cell from its static description. Both setters read the model
 * or static data once, when called, so later changes show only after another Set. Missing rows
 * give zeros or empty text instead of an early return, which keeps values of an earlier recipe
 * from lingering.
 */
#include "game/view_models/modules/crafting/recipe_blueprints_view_model.h"

#include <vector>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/ids/crafting/blueprint_id.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/crafting/crafting_cell_text.h"

namespace game {

void RecipeBlueprintsViewModel::Set(core::GuardRef<IGameplayModelReadonly> guard,
                                    int32_t recipeId) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto statics = _staticData->Data();
  const auto recipe = statics && statics->Crafting ? statics->Crafting->Recipe(recipeId) : nullptr;
  // The blueprints hang on the level being upgraded from, so a recipe without a previous level
  // shows 0 of 0.
  const auto previous = recipe ? recipe->Previous(*statics) : nullptr;
  const auto* crafting = model.HasUser() ? model.User().Crafting() : nullptr;
  int32_t learnt = 0;
  uint32_t flag = 0;
  int32_t total = 0;
  if (previous && previous->UpgradeInfo) {
    const auto& blueprints = previous->UpgradeInfo->Blueprints;
    total = static_cast<int32_t>(blueprints.size());
    for (size_t i = 0; i < blueprints.size(); ++i) {
      if (!crafting || !crafting->IsLearnt(static_cast<BlueprintId>(blueprints[i]))) continue;
      ++learnt;
      // Bit i stands for the blueprint at index i: with the first and third learnt, the flag is 1
      // | 4 = 5. The modulo keeps the shift below 32, beyond which it would be undefined.
      flag |= 1u << (i % 32);
    }
  }
  RecipeId.Set(recipeId);
  BlueprintsFlag.Set(static_cast<int32_t>(flag));
  Progress.Set(_localization->LocalizeFormat(ProgressFormatLocalizeKey, learnt, total));
}

void SpecialCraftingItemViewModel::Set(const RecipeParams& value) {
  const auto statics = _static->Data();
  const auto recipe =
      statics && statics->Crafting ? statics->Crafting->Recipe(value.RecipeId) : nullptr;
  const auto& description = recipe ? recipe->Description : nullptr;
  Title.Set(description ? CraftingCellText(*_localization, &description->Special) : "");
  // The nested cell only stores the record here; its name and icon follow at its own refresh.
  Item->Set(value);
  std::vector<std::string> features;
  if (description) {
    for (const auto& feature : description->Features) {
      features.push_back(CraftingCellText(*_localization, &feature));
    }
  }
  core::CollectionSetterExtensions::Set(Descriptions, features);
}

}  // namespace game
