/*
 * Fills a recipe cell from its record, the static recipe and the player's state, and passes
 * selection on to the record's handler. Set only stores the record and marks the cell dirty;
 * Refresh then looks the recipe up and writes the properties. Selection runs in a circle: OnSelect
 * hands the cell to the handler, which is expected to call back SetSelected. Disabling the cell
 * drops the request to select itself but keeps the rest of the record.
 */
#include "game/view_models/modules/crafting/recipe_view_model.h"

#include <limits>
#include <string>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/crafting/crafting_cell_text.h"

namespace game {

void RecipeViewModel::Set(const RecipeParams& params) {
  Params = params;
  MarkAsDirty();
}

void RecipeViewModel::OnSelect() {
  if (!Params || !Params->RecipeSelectorHandler) return;
  // Needs the cell to be owned by a shared_ptr, since shared_from_this throws otherwise. The
  // dynamic cast reaches the ISelectable base while sharing that ownership, which lets the handler
  // hold the cell weakly.
  auto self = std::dynamic_pointer_cast<core::ISelectable>(shared_from_this());
  Params->RecipeSelectorHandler->OnRecipeSelectionChanged(self);
}

void RecipeViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                core::GuardRef<IGameplayModelReadonly> guard) {
  RootGameplayRefreshableViewModel::Subscribe(subscriber, guard);
  const IGameplayModelReadonly* model = guard.Model();
  if (!model || !model->HasUser()) return;
  if (const auto* hero = model->User().Hero()) subscriber.Enable(hero->OnChanged());
  if (const auto* crafting = model->User().Crafting()) subscriber.Enable(crafting->OnChanged);
}

std::shared_ptr<const ItemRecipe> RecipeViewModel::FindRecipe() const {
  if (!Params) return nullptr;
  const auto statics = StaticDataService->Data();
  if (!statics || !statics->Crafting) return nullptr;
  return statics->Crafting->Recipe(Params->RecipeId);
}

void RecipeViewModel::ShowRecipeData(const ItemRecipe& recipe) {
  const auto product = recipe.Product(*StaticDataService);
  const std::string name = product ? CraftingCellText(*Localization, product->Name.get()) : "";
  Name.Set(name);
  ItemTypeId->Set(recipe.ProductId);
  const std::string shortDescription =
      recipe.Description ? CraftingCellText(*Localization, &recipe.Description->Short) : "";
  TooltipDescription.Set(DescriptionTooltipData(recipe.ProductId, name, {shortDescription}));
}

void RecipeViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  if (!Params) return;
  const auto recipe = FindRecipe();
  const IGameplayModelReadonly* model = guard.Model();
  // Without a recipe or user the cell keeps what it showed before.
  if (!recipe || !model || !model->HasUser()) return;
  ShowRecipeData(*recipe);
  const auto& user = model->User();
  const auto* crafting = user.Crafting();
  IsReadyForUpgrade.Set(crafting && crafting->CanUpgrade(recipe->Id));
  const auto* hero = user.Hero();
  // A recipe without a required level, or a missing hero, shows no lock. With level 5 required, a
  // hero of level 4 sees it and one of level 5 doesn't.
  ShowLock.Set(recipe->RequiredUserLevel && hero && hero->Level() < *recipe->RequiredUserLevel);

  const auto* scenes = user.Scenes();
  const ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  // Outside a sector MaxPlacedCount isn't touched and keeps its last value.
  if (scene && scene->IsSector()) {
    const auto product = recipe->Product(*StaticDataService);
    const auto objectType = product ? product->SceneRepresentation(*StaticDataService) : nullptr;
    if (objectType) {
      const auto& place = objectType->PlaceRequirementsInfo;
      const int32_t limit =
          place && place->MaxCount ? *place->MaxCount : std::numeric_limits<int32_t>::max();
      // Non-zero only when the limit is reached: with a MaxCount of 3, two placed objects give 0
      // and three give 3. Without a MaxCount the largest int32_t serves as the limit.
      MaxPlacedCount.Set(scene->GetPlacedObjectsCount(objectType->Id) == limit ? limit : 0);
    }
  }

  // An empty SelectedRecipeId equals no id, so such a cell never selects itself.
  const bool openInThis = Params->SelectedRecipeId == recipe->Id;
  if (openInThis) OnSelect();
  OpenInThis.Set(openInThis);
}

void RecipeViewModel::OnDisabled() {
  RootGameplayRefreshableViewModel::OnDisabled();
  // Otherwise a cell enabled again would take the selection back from the recipe the player has
  // picked since. A new Set can bring the request back.
  if (Params) Params->SelectedRecipeId.reset();
}

}  // namespace game
