#pragma once

// One recipe in a list: the product's icon, name and tooltip, the lock by the hero's level, the
// selection, whether the recipe can be upgraded now and the home sector's placing limit of the
// product. A cell whose record names the recipe to select selects itself at each refresh until it
// is first disabled.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/property.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "game/models/gameplay/ids/crafting/item_recipe_id.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/inventory_item_view_model.h"
#include "game/view_models/modules/crafting/recipe_selector_handler.h"

namespace game {

struct ItemRecipe;

struct RecipeParams {
  ItemRecipeId RecipeId{};
  // The bench whose panel lists the recipe; none in the hero's crafting tab.
  std::optional<int32_t> WorkbenchId;
  // The recipe whose cell selects itself when refreshed.
  std::optional<ItemRecipeId> SelectedRecipeId;
  // Told when the cell is selected; the screen that owns it outlives its cells.
  IRecipeSelectorHandler* RecipeSelectorHandler = nullptr;
};

class RecipeViewModel : public RootGameplayRefreshableViewModel, public core::ISelectable {
 public:
  core::Property<DescriptionTooltipData> TooltipDescription;
  std::shared_ptr<InventoryItemViewModel> ItemTypeId = std::make_shared<InventoryItemViewModel>();
  core::StringProperty Name;
  core::BoolProperty ShowLock;
  core::BoolProperty IsSelected;
  core::BoolProperty IsReadyForUpgrade;
  core::BoolProperty OpenInThis;
  core::IntProperty MaxPlacedCount;

  VIEW_MODEL(RecipeViewModel, RootGameplayRefreshableViewModel, VM_FIELD(TooltipDescription),
             VM_FIELD(ItemTypeId), VM_FIELD(Name), VM_FIELD(ShowLock), VM_FIELD(IsSelected),
             VM_FIELD(IsReadyForUpgrade), VM_FIELD(OpenInThis), VM_FIELD(MaxPlacedCount),
             VM_COMMAND(OnSelect))

  // Stores the record and marks the cell dirty.
  virtual void Set(const RecipeParams& params);
  // The tap: the record's handler selects this cell. Nothing without a record or handler.
  void OnSelect();

  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }
  int32_t Id() const override {
    return static_cast<int32_t>(Params ? Params->RecipeId : ItemRecipeId{});
  }

  // None until Set.
  std::optional<RecipeParams> Params;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void OnDisabled() override;

  // The static recipe of the record; null without a record or row.
  std::shared_ptr<const ItemRecipe> FindRecipe() const;
  // The product's name, icon and tooltip.
  void ShowRecipeData(const ItemRecipe& recipe);

  core::Dep<IStaticDataService> StaticDataService = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> Localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
