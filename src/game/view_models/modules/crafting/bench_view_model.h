#pragma once

// The crafting part of a workbench's craft tab: the bench's name and level, the recipes of its
// whole level line (those of higher levels locked with a text asking for their level), the
// selected recipe's ingredients as they lie in the bench, the product cell with its time and
// take count, the product's parameters and description, and the craft, boost, boost-all and
// boost-by-video buttons. Its owner binds it to a bench (Set), gives it the moving behaviour of
// its cells (SetCallbacks) and forwards the inventory selection (HighlightCorrectIngredient).
//
// The selected recipe moves in a cycle: a refresh picks it (the handler's selection, else the
// bench's recipe, else the default of the line's lowest bench), the matching recipe cell selects
// itself through the handler, and ChangeRecipeSelection either shows it or sets it on the bench
// with SelectRecipeCmd. While the bench's order is Active every normalization tick refreshes the
// boost prices and the product cell's times only.
//
// Threads: main thread only. Callbacks handed to the ads button hold the panel weakly.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/crafting/item_recipe_id.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/inventory_item_params_view_model.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/ad_reward_offer/ad_view_model.h"
#include "game/view_models/modules/crafting/bench_recipe_view_model.h"
#include "game/view_models/modules/crafting/crafted_item_view_model.h"
#include "game/view_models/modules/crafting/ingredient_view_model.h"
#include "game/view_models/modules/crafting/recipe_selector_handler.h"

namespace game {

class InventoryStorageWrapperReadonly;
struct ItemRecipe;
struct Resources;
struct SceneObject;
struct SceneObjectType;

class BenchViewModel : public GameplayRefreshableViewModel {
 public:
  static constexpr std::string_view WorkbenchCraftButtonKey = "l10n:workbench/craft#button";
  static constexpr std::string_view WorkbenchLockedInProgress =
      "l10n:workbench/oven/ingredients-locked-in-progress#label";
  static constexpr std::string_view WorkbenchLockedNotEmpty =
      "l10n:workbench/oven/ingredients-locked-not-empty#label";
  static constexpr std::string_view WorkbenchRecipeLockedByLevel =
      "l10n:workbench/craft/reach-level#message";
  static constexpr std::string_view WorkbenchNameWithLevel =
      "l10n:workbench/upgrade/name-level#title";

  core::Collection<BenchRecipeViewModel> RecipeItems;
  core::Collection<IngredientViewModel> RequiredItems;
  core::Collection<IngredientViewModel> LockedRequiredItems;
  core::Collection<ItemParameterItemViewModel> ResultItemParams;
  std::shared_ptr<CraftedItemViewModel> ResultItem = std::make_shared<CraftedItemViewModel>();
  std::shared_ptr<AdViewModel> Ads = std::make_shared<AdViewModel>();
  core::StringProperty WorkbenchName;
  core::StringProperty SelectedItemName;
  core::StringProperty LockedText;
  core::StringProperty CraftButtonText;
  core::StringProperty ResultItemDescription;
  core::StringProperty LockedLevelText;
  core::IntProperty SelectedItemTypeId;
  core::IntProperty SelectedCount;
  core::IntProperty BoostPrice;
  core::IntProperty BoostAllPrice;
  core::BoolProperty IsCanCraft;
  core::BoolProperty CraftInProgress;
  core::BoolProperty IsLocked;
  core::BoolProperty IsLockedByLevel;
  core::BoolProperty ShowTakeButton;
  core::BoolProperty BoostForAdsEnabled;

  VIEW_MODEL(BenchViewModel, GameplayRefreshableViewModel, VM_FIELD(RecipeItems),
             VM_FIELD(RequiredItems), VM_FIELD(LockedRequiredItems), VM_FIELD(ResultItemParams),
             VM_FIELD(ResultItem), VM_FIELD(Ads), VM_FIELD(WorkbenchName),
             VM_FIELD(SelectedItemName), VM_FIELD(LockedText), VM_FIELD(CraftButtonText),
             VM_FIELD(ResultItemDescription), VM_FIELD(LockedLevelText),
             VM_FIELD(SelectedItemTypeId), VM_FIELD(SelectedCount), VM_FIELD(BoostPrice),
             VM_FIELD(BoostAllPrice), VM_FIELD(IsCanCraft), VM_FIELD(CraftInProgress),
             VM_FIELD(IsLocked), VM_FIELD(IsLockedByLevel), VM_FIELD(ShowTakeButton),
             VM_FIELD(BoostForAdsEnabled), VM_COMMAND(OnCraftClick), VM_COMMAND(OnBoostClick),
             VM_COMMAND(OnBoostAllClick))

  // The recipe whose ingredients and product the panel shows.
  std::optional<ItemRecipeId> SelectedRecipe;

  // Binds the panel to a bench object of the current scene and the player's place.
  void Set(int32_t wbId, SceneObjectPlace objectPlace);
  // The moving behaviour of the item cells and the action run after each bench state update;
  // either may be none.
  void SetCallbacks(const std::shared_ptr<IInventoryBehaviour>& inventoryBehaviour,
                    std::function<void()> putAllState);
  // The player selected (or, with none, deselected) an inventory cell.
  void HighlightCorrectIngredient(const std::shared_ptr<IInventoryItem>& selectedItem);

  void OnCraftClick();
  void OnBoostClick();
  void OnBoostAllClick();

  // The selector's RecipeChanged handler while enabled.
  void ChangeRecipeSelection(ItemRecipeId itemRecipeId);
  // The ads button's rewarded and closed callbacks.
  void OnRewarded();
  void RequestVideoAds();

  // The bench's id; 0 until Set.
  int32_t WorkbenchId() const noexcept { return _workbenchId; }

  // The selected count, the buttons with the boost prices and put-all's state as the full
  // refresh writes them; the recipe list, the lock, the ingredient cells and the product cell
  // stay as they are.
  void RefreshCountsAndButtons(core::GuardRef<IGameplayModelReadonly> guard);

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;
  void OnEnabled() override;
  void OnDisabled() override;

  // Whether the selected recipe cannot be worked on this bench now; sets the lock texts.
  bool IsRecipeLocked(const IGameplayModelReadonly& model);
  void UpdateBenchState(core::GuardRef<IGameplayModelReadonly> guard);
  void UpdateIngredients(core::GuardRef<IGameplayModelReadonly> guard);

 private:
  struct BenchRead;
  struct RecipeCellsRead;
  // The wrappers the subscription enabled events of: the storages are held, so that a wrapper
  // made anew is another one.
  struct Subscribed {
    const void* user = nullptr;
    const void* crafting = nullptr;
    const void* scenes = nullptr;
    const void* inventory = nullptr;
    std::shared_ptr<const InventoryStorageWrapperReadonly> bench;
    std::shared_ptr<const InventoryStorageWrapperReadonly> pockets;
    std::shared_ptr<const InventoryStorageWrapperReadonly> backpack;
    bool operator==(const Subscribed&) const = default;
  };

  Subscribed SubscribedNow(const IGameplayModelReadonly& model) const;

  // The bench, its type, storage and order as the model holds them now; no bench when the
  // current scene has none with the panel's id.
  BenchRead ReadBench(const IGameplayModelReadonly& model) const;
  std::optional<ItemRecipeId> GetRecipeToSelect(const IGameplayModelReadonly& model,
                                                const BenchRead& bench) const;
  // Fills the recipe cells of the bench's level line again, unless their records and what they
  // read of the bench (RecipeCellsRead) are those of their last fill; true when it filled them.
  bool UpdateRecipes(const BenchRead& bench);
  void UpdateCount(const BenchRead& bench);
  std::vector<std::shared_ptr<IngredientParams>> GetRequiredItems(
      const IGameplayModelReadonly& model);
  void UpdateSlots(core::GuardRef<IGameplayModelReadonly> guard, const BenchRead& bench);
  std::vector<ItemParams> GetResultItemParams(const IGameplayModelReadonly& model,
                                              const ItemRecipe& recipe) const;
  void UpdateButtons(const IGameplayModelReadonly& model, const BenchRead& bench);
  void UpdateBoostPrice(const IGameplayModelReadonly& model, const BenchRead& bench);
  void NotEnoughCrystalsAlert(const IGameplayModelReadonly& model, const Resources& price);
  void Boost(bool all);
  // Clears the press guard when the command the press sent has finished, failed or not started.
  std::function<void()> CommandFinished();
  std::shared_ptr<const ItemRecipe> Recipe(std::optional<ItemRecipeId> id) const;
  std::string ItemTypeName(int32_t itemTypeId) const;

  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guardService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<ISoundService> _soundService = core::PullRequired<ISoundService>();
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();

  RecipeSelectorHandler _recipeSelectorHandler;
  std::weak_ptr<IInventoryBehaviour> _inventoryBehaviour;
  std::function<void()> _updateCanPutAll;
  int32_t _workbenchId = 0;
  SceneObjectPlace _playerPlace;
  std::shared_ptr<const SceneObjectType> _benchSot;
  std::shared_ptr<IInventoryItem> _selectedInventoryItem;
  bool _isInited = false;
  // The recipe whose state Refresh just showed and whose enabled cell selects itself again in
  // the same pass; that reselection updates nothing. Cleared by the next selection change.
  std::optional<ItemRecipeId> _shownForReselect;
  // What the recipe cells read of the bench at their last fill; none before it, after a disabling
  // (which clears the selection the selected cell gives back at its refresh) and a rebinding.
  std::shared_ptr<const RecipeCellsRead> _recipeCellsRead;
  Subscribed _subscribed;
  // A press of craft or boost sent a command that has not finished: further presses do nothing.
  bool _commandRunning = false;
  base::HandlerId _recipeChangedId = 0;
};

}  // namespace game
