/*
 * Checks that a recipe can be upgraded, then opens the recipe its NextId points to. Validate keeps
 * no result, so PreEdit looks the recipe up again from the same input, and the undo state it
 * stores is what Undo later replays.
 */
#include "game/models/gameplay/modules/crafting/commands/upgrade_recipe_cmd.h"

#include <cstdint>
#include <utility>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::UpgradeRecipeIn, void);

namespace game {

UpgradeRecipeCmd::UpgradeRecipeCmd(ItemRecipeId recipeId) {
  _input.RecipeId = recipeId;
  SetServerMethod("Crafting.UpgradeRecipe");
}

UpgradeRecipeCmd::InputTuple UpgradeRecipeCmd::Start(IGameplayModel& /*model*/) { return _input; }

void UpgradeRecipeCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const auto statics = SceneCmdStatics(*Static);
  const auto recipe = statics->Crafting ? statics->Crafting->Recipe(input.RecipeId) : nullptr;
  if (!recipe) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_ObjectNotFound),
                               "Cannot upgrade: recipe '{0}' was not found.", input.RecipeId);
  }
  const CraftingWrapperReadonly* crafting = model.User().Crafting();
  if (!crafting) throw base::InvalidOperationException("The player's model has no crafting.");
  // ValidateUpgrade returns its reason as a value, and it becomes an exception here.
  if (auto failure = crafting->ValidateUpgrade(*recipe)) throw *failure;
}

void UpgradeRecipeCmd::PreEdit(IGameplayModel& model, const In& input) {
  const auto statics = SceneCmdStatics(*Static);
  const auto recipe = statics->Crafting ? statics->Crafting->Recipe(input.RecipeId) : nullptr;
  CraftingWrapper* crafting = model.User().Crafting();
  // Guards the dereference of NextId below. After a successful Validate the recipe, its NextId and
  // the crafting wrapper have all been seen, so a failure here means that the steps ran out of
  // order.
  if (!recipe || !recipe->NextId || !crafting) {
    throw base::InvalidOperationException("The upgrade was not validated.");
  }
  // The argument is the id of the next recipe, not the id the player sent.
  _undo = crafting->Open(*recipe->NextId);
}

void UpgradeRecipeCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
}

}  // namespace game
