#pragma once

// The hero crafting tab of the main activity form: one row per required hero level of the hand
// recipes (each upgrade chain shown once, at its highest open level or its first), the selection
// of one recipe cell through the tab's RecipeSelectorHandler, and the selected recipe's
// information with one tab per level of its chain.
//
// Threads: main thread only. Rows hold the selection handler through their record (the tab that
// owns it outlives its rows).

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/event_handlers.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/crafting/item_recipe_id.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/crafting/crafting_item_info_view_model.h"
#include "game/view_models/modules/crafting/recipe_blueprints_view_model.h"
#include "game/view_models/modules/crafting/recipe_selector_handler.h"
#include "game/view_models/modules/crafting/recipe_upgrade_indicator_view_model.h"
#include "game/view_models/modules/crafting/recipe_view_model.h"

namespace game {

struct ItemRecipe;

struct BaseCraftLevelData {
  int32_t Level = 0;  // the rows' required hero level
  std::optional<ItemRecipeId> SelectedRecipeId;
  IRecipeSelectorHandler* RecipeSelectorHandler = nullptr;
};

class CraftingLevelItemViewModel
    : public core::RootSimpleViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>,
                                           BaseCraftLevelData> {
 public:
  static constexpr std::string_view CraftingRequiredLevelKey =
      "l10n:crafting/blueprint-level/required-level#label";

  core::Collection<SpecialCraftingItemViewModel> SpecialItems;
  core::Collection<RecipeViewModel> CraftingItems;
  core::StringProperty Level;
  core::IntProperty LevelDiff;

  VIEW_MODEL(CraftingLevelItemViewModel, core::RootSimpleViewModel, VM_FIELD(SpecialItems),
             VM_FIELD(CraftingItems), VM_FIELD(Level), VM_FIELD(LevelDiff))

  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const BaseCraftLevelData& data) override;
  // Hands the first recipe cell to the handler; a row without one selects nothing.
  void Select();

 protected:
  void OnDisabled() override;

 private:
  bool IsCurrentLevelBaseCraftRecipe(const IGameplayModelReadonly& model,
                                     const ItemRecipe& recipe) const;
  RecipeParams GetRecipeParams(const ItemRecipe& recipe) const;

  core::Dep<IStaticDataService> _staticDataService = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  BaseCraftLevelData _data;
  IRecipeSelectorHandler* _recipeSelectorHandler = nullptr;
  bool _isFirstSelect = true;
};

class BaseCraftingViewModel : public RootGameplayRefreshableViewModel {
 public:
  core::Collection<CraftingLevelItemViewModel> CraftingLeveltems;

  VIEW_MODEL(BaseCraftingViewModel, RootGameplayRefreshableViewModel, VM_FIELD(CraftingLeveltems))

  void Set(IRecipeSelectorHandler* selectorHandler, std::optional<ItemRecipeId> recipeIdToSelect);
  // Kept for the next refresh, which selects the same recipe again; no refresh is asked for.
  void UpdateSelectedRecipe(ItemRecipeId selectRecipeId);
  std::vector<BaseCraftLevelData> GetRecipeLevelsData(const std::vector<int32_t>& levels) const;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void OnDisabled() override;

 private:
  core::Dep<IStaticDataService> _staticDataService = core::PullRequired<IStaticDataService>();
  IRecipeSelectorHandler* _selectorHandler = nullptr;
  std::optional<ItemRecipeId> _selectRecipeId;
};

class CraftingItemLevelAggregatorViewModel : public GameplayRefreshableViewModel {
 public:
  core::IntProperty SelectedRecipe;
  core::BoolProperty HasLevels;
  core::Collection<ItemLevelTabViewModel> Tabs;
  std::shared_ptr<CraftingItemInfoViewModel> CurrentRecipe =
      std::make_shared<CraftingItemInfoViewModel>();

  VIEW_MODEL(CraftingItemLevelAggregatorViewModel, GameplayRefreshableViewModel,
             VM_FIELD(SelectedRecipe), VM_FIELD(HasLevels), VM_FIELD(Tabs), VM_FIELD(CurrentRecipe),
             VM_COMMAND(OnTabClick))

  void UpdateSelectedRecipe(ItemRecipeId recipeId);
  // Shows the chain level of the tab; an id that is not one of the tabs is ignored.
  void OnTabClick(int32_t id);
  // The recipe, or its next one while it can be upgraded.
  std::shared_ptr<const ItemRecipe> GetTargetRecipe(ItemRecipeId recipeId);
  // The chain's ids, first level first; the walks end at a row met twice or missing.
  std::vector<int32_t> GetRecipes(const ItemRecipe& recipe) const;

 private:
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _model =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  std::optional<ItemRecipeId> _selectedRecipeCategory;
};

class CraftingViewModel : public core::RootSimpleViewModel {
 public:
  std::shared_ptr<CraftingItemLevelAggregatorViewModel> SelectedRecipes =
      std::make_shared<CraftingItemLevelAggregatorViewModel>();
  std::shared_ptr<BaseCraftingViewModel> Recipes = std::make_shared<BaseCraftingViewModel>();

  VIEW_MODEL(CraftingViewModel, core::RootSimpleViewModel, VM_FIELD(SelectedRecipes),
             VM_FIELD(Recipes))

  // An item type id whose first recipe is to be selected, or none.
  void Set(std::optional<int32_t> value);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  core::Dep<IStaticDataService> _staticDataService = core::PullRequired<IStaticDataService>();
  RecipeSelectorHandler _selectorHandler;
  base::HandlerId _recipesHandler = 0;
  base::HandlerId _selectedHandler = 0;
};

}  // namespace game
