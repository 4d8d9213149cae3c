/*
 * Lists hand recipes by required hero level and shows the one selected. CraftingViewModel::Set
 * turns an item type into a recipe id and gives it to BaseCraftingViewModel, whose refresh creates
 * one record per level for the CraftingLevelItemViewModel rows. A selection travels through the
 * shared selector handler and its RecipeChanged event to two listeners: the list remembers the id
 * for its next refresh, and CraftingItemLevelAggregatorViewModel updates the panel and level tabs.
 * Those listeners exist only between OnEnabled and OnDisabled.
 */
#include "game/view_models/modules/crafting/crafting_view_model.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

// Callers dereference RequiredUserLevel right after this returns true, so the has_value check has
// to stay part of it.
bool IsHandRecipe(const ItemRecipe& recipe) {
  return !recipe.Bench && recipe.RequiredUserLevel.has_value();
}

}  // namespace

// ---- CraftingLevelItemViewModel ----

void CraftingLevelItemViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                                     const BaseCraftLevelData& data) {
  // Stored first because IsCurrentLevelBaseCraftRecipe and GetRecipeParams below read the level
  // and the selected id from _data.
  _data = data;
  _recipeSelectorHandler = data.RecipeSelectorHandler;
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* hero = model.HasUser() ? model.User().Hero() : nullptr;
  Level.Set(_localization->LocalizeFormat(CraftingRequiredLevelKey, data.Level));
  // Levels the hero still lacks: a row of level 10 gives 3 for a hero of level 7 and -2 for one of
  // level 12. Without a hero the level counts as 0, giving 10.
  LevelDiff.Set(data.Level - (hero ? hero->Level() : 0));

  const auto statics = _staticDataService->Data();
  std::vector<std::shared_ptr<ItemRecipe>> rows;
  std::optional<int32_t> lowest;
  if (statics && statics->Crafting && statics->Crafting->Recipes) {
    for (const auto& recipe : *statics->Crafting->Recipes) {
      if (!recipe) continue;
      // The minimum is taken over the hand recipes of every level, not just this row's, since the
      // row must know whether it is the lowest one.
      if (IsHandRecipe(*recipe)) {
        lowest =
            lowest ? std::min(*lowest, *recipe->RequiredUserLevel) : *recipe->RequiredUserLevel;
      }
      if (IsCurrentLevelBaseCraftRecipe(model, *recipe)) rows.push_back(recipe);
    }
  }
  // Orders by the text of the product id, not its number; the stable sort keeps recipes of the
  // same product in static data order.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return ToString(static_cast<InventoryItemTypeId>(a->ProductId)) <
           ToString(static_cast<InventoryItemTypeId>(b->ProductId));
  });
  std::vector<RecipeParams> special;
  std::vector<RecipeParams> regular;
  for (const auto& recipe : rows) {
    if (!recipe->IsVisible) continue;
    (recipe->IsSpecial ? special : regular).push_back(GetRecipeParams(*recipe));
  }
  core::CollectionSetterExtensions::Set(SpecialItems, special);
  core::CollectionSetterExtensions::GetSetter(CraftingItems, regular)
      .Set<RecipeViewModel>(
          [] { return std::make_shared<RecipeViewModel>(); },
          [](const std::shared_ptr<RecipeViewModel>& cell, const RecipeParams& params) {
            cell->Set(params);
            return cell;
          });
  // Only the lowest row makes the default choice, and only while nothing is selected. This has to
  // follow the filling of CraftingItems, from which Select takes the first cell.
  if (_isFirstSelect && lowest && *lowest == data.Level && !data.SelectedRecipeId) Select();
}

bool CraftingLevelItemViewModel::IsCurrentLevelBaseCraftRecipe(const IGameplayModelReadonly& model,
                                                               const ItemRecipe& recipe) const {
  if (!recipe.RequiredUserLevel || *recipe.RequiredUserLevel != _data.Level || recipe.Bench) {
    return false;
  }
  // A recipe outside any chain is listed whether it is open or not.
  if (!recipe.HasPrevious() && !recipe.HasNext()) return true;
  const auto* crafting = model.HasUser() ? model.User().Crafting() : nullptr;
  // Picks one level per chain. In a chain A, B, C with A and B open, A is dropped because B is
  // open, B stays because C is not, and C is dropped because it is closed and has a predecessor.
  // With none open, or no user, only A remains.
  if (!crafting || !crafting->IsOpen(recipe)) return !recipe.HasPrevious();
  return !recipe.HasNext() || !crafting->IsOpen(*recipe.NextId);
}

RecipeParams CraftingLevelItemViewModel::GetRecipeParams(const ItemRecipe& recipe) const {
  RecipeParams params;
  params.RecipeId = recipe.Id;
  params.SelectedRecipeId = _data.SelectedRecipeId;
  params.RecipeSelectorHandler = _recipeSelectorHandler;
  return params;
}

void CraftingLevelItemViewModel::Select() {
  // Cleared before the early return, so the default choice is used up even when there is no cell
  // to hand over.
  _isFirstSelect = false;
  if (!_recipeSelectorHandler || CraftingItems.Count() == 0) return;
  _recipeSelectorHandler->OnRecipeSelectionChanged(CraftingItems.At(0));
}

void CraftingLevelItemViewModel::OnDisabled() {
  core::RootSimpleViewModel::OnDisabled();
  // Lets the row make its default choice again after it has been disabled.
  _isFirstSelect = true;
}

// ---- BaseCraftingViewModel ----

void BaseCraftingViewModel::Set(IRecipeSelectorHandler* selectorHandler,
                                std::optional<ItemRecipeId> recipeIdToSelect) {
  _selectorHandler = selectorHandler;
  _selectRecipeId = recipeIdToSelect;
  // The new handler and id reach the rows only through the records built in Refresh, so a refresh
  // has to be requested.
  MarkAsDirty();
}

void BaseCraftingViewModel::UpdateSelectedRecipe(ItemRecipeId selectRecipeId) {
  _selectRecipeId = selectRecipeId;
}

void BaseCraftingViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                      core::GuardRef<IGameplayModelReadonly> guard) {
  // The rows depend on the hero's level and on which recipes are open, so changes to either matter
  // here.
  EnableOnHeroAndCrafting(subscriber, *guard.Model());
}

std::vector<BaseCraftLevelData> BaseCraftingViewModel::GetRecipeLevelsData(
    const std::vector<int32_t>& levels) const {
  std::vector<BaseCraftLevelData> data;
  data.reserve(levels.size());
  for (const int32_t level : levels) data.push_back({level, _selectRecipeId, _selectorHandler});
  return data;
}

void BaseCraftingViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const auto statics = _staticDataService->Data();
  // The set removes duplicates and sorts ascending: recipes at levels 5, 1 and 5 give the rows 1
  // and 5. A level whose hand recipes are all invisible gets no row.
  std::set<int32_t> levels;
  if (statics && statics->Crafting && statics->Crafting->Recipes) {
    for (const auto& recipe : *statics->Crafting->Recipes) {
      if (recipe && IsHandRecipe(*recipe) && recipe->IsVisible) {
        levels.insert(*recipe->RequiredUserLevel);
      }
    }
  }
  core::CollectionSetterExtensions::Set(
      CraftingLeveltems, guard,
      GetRecipeLevelsData(std::vector<int32_t>(levels.begin(), levels.end())));
}

void BaseCraftingViewModel::OnDisabled() {
  RootGameplayRefreshableViewModel::OnDisabled();
  // Forgets the selection, so unless Set supplies an id again, the next refresh passes none and
  // the lowest row may choose.
  _selectRecipeId.reset();
}

// ---- CraftingItemLevelAggregatorViewModel ----

std::shared_ptr<const ItemRecipe> CraftingItemLevelAggregatorViewModel::GetTargetRecipe(
    ItemRecipeId recipeId) {
  const auto statics = _staticData->Data();
  auto recipe = statics && statics->Crafting ? statics->Crafting->Recipe(recipeId) : nullptr;
  if (!recipe) return nullptr;
  const auto guard = _model->ReadOrUseCurrent();
  const IGameplayModelReadonly* model = guard.Model();
  const auto* crafting = model && model->HasUser() ? model->User().Crafting() : nullptr;
  // If the upgrade is possible but the next recipe has no row in the static data, the requested
  // recipe itself is returned.
  if (crafting && crafting->CanUpgrade(*recipe)) {
    if (auto next = recipe->Next(*statics)) return next;
  }
  return recipe;
}

std::vector<int32_t> CraftingItemLevelAggregatorViewModel::GetRecipes(
    const ItemRecipe& recipe) const {
  std::vector<int32_t> ids;
  const auto statics = _staticData->Data();
  if (!statics) return ids;
  // Back to the chain's first level, then forward to its last; a row met twice ends the walk.
  std::unordered_set<int32_t> seen{static_cast<int32_t>(recipe.Id)};
  std::shared_ptr<const ItemRecipe> first;
  for (auto step = recipe.Previous(*statics); step; step = step->Previous(*statics)) {
    if (!seen.insert(static_cast<int32_t>(step->Id)).second) break;
    first = step;
  }
  // The backward walk has marked the earlier levels, and without clearing them the forward walk
  // would stop at once. Starting from 2 in the chain 1, 2, 3, the first walk ends at 1 and the
  // second collects 1, 2, 3.
  seen.clear();
  const ItemRecipe* current = first ? first.get() : &recipe;
  // Owns the row that the raw pointer current refers to; current is moved on only after hold has
  // taken the next row.
  std::shared_ptr<const ItemRecipe> hold = first;
  while (current && seen.insert(static_cast<int32_t>(current->Id)).second) {
    ids.push_back(static_cast<int32_t>(current->Id));
    hold = current->Next(*statics);
    current = hold.get();
  }
  return ids;
}

void CraftingItemLevelAggregatorViewModel::UpdateSelectedRecipe(ItemRecipeId recipeId) {
  // Remembers the requested id, not the target. If 4 is requested and its upgrade 5 is shown,
  // requesting 4 again changes nothing and keeps a tab opened meanwhile.
  if (_selectedRecipeCategory == recipeId) return;
  _selectedRecipeCategory = recipeId;
  const auto target = GetTargetRecipe(recipeId);
  if (!target) return;
  const bool hasLevels = target->HasNext() || target->HasPrevious();
  SelectedRecipe.Set(static_cast<int32_t>(target->Id));
  CurrentRecipe->Set(target->Id);
  HasLevels.Set(hasLevels);
  if (!hasLevels) {
    // Tabs left from an earlier chain would still be accepted by OnTabClick.
    Tabs.Clear();
    return;
  }
  core::CollectionSetterExtensions::Set(Tabs, GetRecipes(*target));
}

void CraftingItemLevelAggregatorViewModel::OnTabClick(int32_t id) {
  bool known = false;
  for (int32_t i = 0; i < Tabs.Count(); ++i) known = known || Tabs.At(i)->Id == id;
  if (!known) return;
  // Changes only the panel and the marked tab; the handler is not told, so the selected cell in
  // the list stays as it was.
  SelectedRecipe.Set(id);
  CurrentRecipe->Set(id);
}

// ---- CraftingViewModel ----

void CraftingViewModel::Set(std::optional<int32_t> value) {
  std::optional<ItemRecipeId> toSelect;
  const auto statics = _staticDataService->Data();
  if (value && statics && statics->Crafting && statics->Crafting->Recipes) {
    for (const auto& recipe : *statics->Crafting->Recipes) {
      // The first recipe in static data order wins when several make the same product. With no
      // match toSelect stays empty, which leaves the choice to the lowest row.
      if (recipe && recipe->ProductId == *value) {
        toSelect = recipe->Id;
        break;
      }
    }
  }
  Recipes->Set(&_selectorHandler, toSelect);
}

void CraftingViewModel::OnEnabled() {
  core::RootSimpleViewModel::OnEnabled();
  // Both callbacks hold weak pointers, so the handler's event does not keep the view models alive,
  // and a call after their end does nothing.
  _recipesHandler = _selectorHandler.RecipeChanged.Subscribe(
      [weak = std::weak_ptr<BaseCraftingViewModel>(Recipes)](ItemRecipeId id) {
        if (const auto recipes = weak.lock()) recipes->UpdateSelectedRecipe(id);
      });
  _selectedHandler = _selectorHandler.RecipeChanged.Subscribe(
      [weak =
           std::weak_ptr<CraftingItemLevelAggregatorViewModel>(SelectedRecipes)](ItemRecipeId id) {
        if (const auto selected = weak.lock()) selected->UpdateSelectedRecipe(id);
      });
}

void CraftingViewModel::OnDisabled() {
  // Without removing both handlers, every further OnEnabled would add another pair, and the stored
  // ids of the old pair would be lost.
  _selectorHandler.RecipeChanged.Unsubscribe(_recipesHandler);
  _selectorHandler.RecipeChanged.Unsubscribe(_selectedHandler);
  core::RootSimpleViewModel::OnDisabled();
}

}  // namespace game
