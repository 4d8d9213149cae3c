/*
 * Fills a recipe cell with its crafting time, the bench level it needs and the state of its bench.
 * Refresh starts from the Params record, looks up bench and recipe, shows the common recipe data
 * and passes the bench on to UpdateWorkbenchState, which compares type levels and then reads
 * storage and order. Lookups that fail before the first write leave the shown values untouched.
 */
#include "game/view_models/modules/crafting/bench_recipe_view_model.h"

#include <algorithm>
#include <vector>

#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void BenchRecipeViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  if (!Params) return;
  const IGameplayModelReadonly* model = guard.Model();
  if (!model || !model->HasUser()) return;
  const auto& user = model->User();
  const auto* scenes = user.Scenes();
  const ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  std::shared_ptr<SceneObject> bench;
  if (Params->WorkbenchId) {
    bench = scene ? scene->Object(*Params->WorkbenchId) : nullptr;
    // A record that names a bench needs that bench in the scene; a record without one goes on and
    // shows the recipe's data and time only.
    if (!bench) return;
  }
  const auto recipe = FindRecipe();
  if (!recipe) return;
  ShowRecipeData(*recipe);

  const auto* crafting = user.Crafting();
  // The bench can change the duration, so the recipe's own ConstructionSeconds serves only when
  // there is no bench or no crafting data.
  const double seconds = bench && crafting ? crafting->CraftingSeconds(*recipe, bench->Id)
                                           : recipe->ConstructionSeconds;
  CraftingTime.Set(Localization->LocalizeTime(seconds, core::DateFormatSize::Two, false));
  if (bench) UpdateWorkbenchState(*model, *recipe, *bench);

  // Runs on every Refresh of the selected recipe, not just after a click, so OnSelect has to
  // tolerate repeats. An empty selection matches no recipe.
  if (Params->SelectedRecipeId == recipe->Id) {
    OnSelect();
    OpenInThis.Set(true);
  }
}

void BenchRecipeViewModel::UpdateWorkbenchState(const IGameplayModelReadonly& model,
                                                const ItemRecipe& recipe,
                                                const SceneObject& bench) {
  if (recipe.Bench) {
    const auto benchType = AsType(bench.TypeId, *StaticDataService);
    // A bench also crafts the recipes of its lower levels: a third-level bench lists its own type
    // and the two below it.
    std::vector<SceneObjectTypeId> ownLevels{bench.TypeId};
    if (benchType) {
      for (const auto& lower : benchType->PreviousLevels(*StaticDataService)) {
        ownLevels.push_back(lower->Id);
      }
    }
    const auto recipeBench = static_cast<SceneObjectTypeId>(*recipe.Bench);
    const bool own = std::find(ownLevels.begin(), ownLevels.end(), recipeBench) != ownLevels.end();
    CanCraftOnBench.Set(own);
    if (own) {
      BenchLevel.Set("");
    } else {
      const auto recipeBenchType = AsType(recipeBench, *StaticDataService);
      // Counts the levels below the recipe's bench plus one: two lower levels give 3, and an
      // unknown type gives 1.
      int32_t level = 1;
      if (recipeBenchType) {
        for (const auto& lower : recipeBenchType->PreviousLevels(*StaticDataService)) {
          (void)lower;
          ++level;
        }
      }
      BenchLevel.Set(Localization->LocalizeFormat(BenchLevelKey, level));
    }
  }

  // Cleared first because the returns below mean there is no output to report, and both flags must
  // then be false.
  IsCraftInProgress.Set(false);
  HasItems.Set(false);
  const auto& user = model.User();
  const auto* scenes = user.Scenes();
  const ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  const auto* inventory = scene ? scene->Inventory() : nullptr;
  const auto storage = inventory ? inventory->Storage(&bench) : nullptr;
  if (!storage || storage->Slots().All().empty()) return;
  const SlotRange* craftingRange = nullptr;
  for (const SlotRange& range : storage->Type().Slots) {
    if (range.Type == SlotTypeId::Crafting) {
      craftingRange = &range;
      break;
    }
  }
  if (!craftingRange) return;
  // The output is the first slot of the first Crafting range; further slots are not looked at.
  const auto slot = storage->Slots().One(craftingRange->Start);
  const auto item = slot ? storage->Items().One(slot->ItemId) : nullptr;

  const auto* crafting = user.Crafting();
  const auto order = crafting ? crafting->Order(bench) : nullptr;
  // When the order is for this recipe, whatever lies in the output counts as its item. Otherwise
  // the item must be this recipe's product and no longer in crafting, so a cell does not claim
  // another recipe's output.
  if (order && order->RecipeId == recipe.Id) {
    IsCraftInProgress.Set(order->State == OrderState::Active);
    HasItems.Set(item != nullptr);
  } else if (item) {
    HasItems.Set(static_cast<int32_t>(item->TypeId) == recipe.ProductId && !item->IsBeingCrafted());
  }
}

void BenchRecipeViewModel::OnDisabled() {
  RecipeViewModel::OnDisabled();
  Params.reset();
}

}  // namespace game
