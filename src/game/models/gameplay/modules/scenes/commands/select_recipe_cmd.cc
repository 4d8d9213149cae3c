/*
 * Switches a bench's recipe at once and can switch it back. Validate works from the recipe to the
 * bench and then to what the bench is busy with or holds, since the later checks need the objects
 * found by the earlier ones. PreEdit keeps the bench and its former recipe as members, and Undo
 * consumes both. There is no step for reply data, so the new recipe simply stays when the command
 * succeeds.
 */
#include "game/models/gameplay/modules/scenes/commands/select_recipe_cmd.h"

#include <utility>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::SelectRecipeIn, void);

namespace game {
namespace {

// The recipe names no bench, names the bench's type, or names one of the type's lower levels.
bool RecipeFitsBench(const ItemRecipe& recipe, const SceneObject& bench,
                     const IStaticDataService& service, const StaticData& data) {
  // A recipe without a bench fits every bench type.
  if (!recipe.Bench) return true;
  const auto benchType = static_cast<SceneObjectTypeId>(*recipe.Bench);
  if (benchType == bench.TypeId) return true;
  // Reached only when the types differ. If the recipe names type 10 and the bench is type 12, it
  // fits only when 10 is among the previous levels of 12; a bench whose type is not found does not
  // fit.
  const auto type = bench.Type(data);
  return type && type->HasPreviousLevel(service, benchType);
}

// The bench's storage holds nothing in a Regular slot, and its first occupied Crafting slot, if
// any, holds the recipe's product. A bench without a storage holds nothing.
bool BenchStorageFits(const SpSceneWrapper& scene, const SceneObject& bench,
                      const ItemRecipe& recipe) {
  const IInventoryWrapperReadonly* inventory = scene.Inventory();
  // No inventory, no StorageInfo and no storage under that id all end as null, which counts as
  // empty and so fits.
  const auto storage =
      inventory && bench.StorageInfo ? inventory->Storage(bench.StorageInfo->StorageId) : nullptr;
  if (!storage) return true;
  if (storage->Slots().Exists(SlotTypeId::Regular)) return false;
  const auto crafted = storage->Items().OneAt(SlotTypeId::Crafting);
  // With 40 as the crafted item's type, a recipe whose ProductId is 40 passes and one with 41 is
  // refused. An empty Crafting slot passes for any recipe.
  return !crafted || static_cast<int32_t>(crafted->TypeId) == recipe.ProductId;
}

}  // namespace

SelectRecipeCmd::SelectRecipeCmd(int32_t benchId, ItemRecipeId recipeId) {
  _input.BenchId = benchId;
  _input.RecipeId = recipeId;
  SetServerMethod("Crafting.SelectRecipe");
}

SelectRecipeCmd::InputTuple SelectRecipeCmd::Start(IGameplayModel& /*model*/) { return _input; }

void SelectRecipeCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const auto statics = SceneCmdStatics(*Static);
  const auto recipeId = static_cast<int32_t>(input.RecipeId);
  // Static data without a crafting section is reported the same way as an unknown recipe id.
  const auto recipe = statics->Crafting ? statics->Crafting->Recipe(recipeId) : nullptr;
  if (!recipe) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_ObjectNotFound),
                               "Recipe with id {0} was not found!", recipeId);
  }
  const SpSceneWrapper& scene = ScenesOf(model).CurrentRequired();
  const auto bench = scene.RequiredObject(input.BenchId);
  if (!bench->IsBench()) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_ObjectTypeMismatch),
                               "Specified object is not a bench!");
  }
  if (!RecipeFitsBench(*recipe, *bench, *Static, *statics)) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_InvalidItemForBench),
                               "Recipe with id {0} is not supported for specified bench.",
                               recipeId);
  }
  // Must stay after the IsBench check: BuildingInfo and BenchInfo are dereferenced here with no
  // null test of their own.
  if (bench->BuildingInfo->BenchInfo->HasOrder()) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_ObjectInvalidState),
                               "Cannot switch recipe since bench has an order.");
  }
  if (!BenchStorageFits(scene, *bench, *recipe)) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Inventory_StorageContainsItems),
                               "The bench contains items.");
  }
}

void SelectRecipeCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpScenesWrapper& scenes = ScenesOf(model);
  _bench = scenes.CurrentRequired().RequiredObject(input.BenchId);
  BenchObjectInfo& bench = *_bench->BuildingInfo->BenchInfo;
  // The old value may be none, and Undo then writes none back, so _oldRecipeId cannot tell whether
  // PreEdit ran; _bench does that.
  _oldRecipeId = std::exchange(bench.RecipeId, input.RecipeId);
  scenes.OnObjectChanged.Enqueue(_bench);
}

void SelectRecipeCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // Null means PreEdit did not get as far as a bench, or Undo has already run. The kept pointer is
  // used instead of a new lookup, so the same object is restored even if the current scene has
  // changed.
  const std::shared_ptr<SceneObject> bench = std::exchange(_bench, nullptr);
  if (!bench || !bench->BuildingInfo || !bench->BuildingInfo->BenchInfo) return;
  bench->BuildingInfo->BenchInfo->RecipeId = std::exchange(_oldRecipeId, std::nullopt);
  ScenesOf(model).OnObjectChanged.Enqueue(bench);
}

}  // namespace game
