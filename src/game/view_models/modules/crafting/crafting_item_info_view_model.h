/*
 * Holds the bound properties and the two commands that present a single recipe, picked through
 * Set, which CraftingItemLevelAggregatorViewModel calls for a selected cell and for a clicked
 * level tab. The three protected overrides receive a guard on the gameplay model, and the helpers
 * take that guard or the model as an argument, so a caller can pass on the one it already holds.
 * Comparison rows leave GetItemParametersTable as ItemParameterData records, the type the cells of
 * ParametersTable are set from. The chosen recipe id and the flags at the end of the class are the
 * state kept between calls.
 */
#pragma once

// The information panel of the hero crafting tab for one recipe: the product with its texts and
// required hero level, the ingredients against what the pockets and backpack hold, the product's
// parameters (a text outside an upgrade chain, the comparison rows inside one), the blueprint
// progress, the placing limit of buildable products, a running order's progress and the craft
// and upgrade buttons with the state that decides them.
//
// Threads: main thread only. Command callbacks hold the panel weakly.

#include <cstdint>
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
#include "core/view_models/property.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/crafting/item_recipe_id.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/inventory_item_view_model.h"
#include "game/view_models/modules/crafting/crafting_items_comparison.h"
#include "game/view_models/modules/crafting/recipe_blueprints_view_model.h"
#include "game/view_models/modules/crafting/required_resource_view_model.h"

namespace game {

// Declarations are enough here because the class uses these types only by reference or inside
// shared_ptr; code that reads their members has to include the full headers.
struct CraftingOrder;
struct InventoryItemType;
struct ItemRecipe;
struct SceneObjectType;

// The numbers are written out, so adding a state at the end leaves the existing values unchanged.
// The enum is scoped, which lets its RequiredLevel coexist with the panel's property of the same
// name.
enum class CraftState : int32_t {
  ReadyForCraft = 0,
  CraftRequiredIngredients = 1,
  CraftLimitIsReached = 2,
  CraftRequiredSector = 3,
  ReadyForUpgrade = 4,
  UpgradeRequiredBlueprints = 5,
  UpgradeRequiredPrevRecipe = 6,
  RequiredLevel = 7,
};

// Returns a view, not a string, so the text behind it has to outlive the call, as a literal does.
std::string_view ToString(CraftState value) noexcept;

class CraftingItemInfoViewModel : public GameplayRefreshableViewModel {
 public:
  static constexpr int32_t RequiredItemsColumnsCount = 6;
  // The parameter keys share their path with the row titles in ItemParameterViewModel::IdToName
  // but end in #label instead of #title. They are separate entries: renaming a path means changing
  // both places.
  static constexpr std::string_view AttackLableKey =
      "l10n:base-crafting/item-info/attack-parameter#label";
  static constexpr std::string_view ArmorLabelKey =
      "l10n:base-crafting/item-info/armor-parameter#label";
  static constexpr std::string_view AttackSpeedLableKey =
      "l10n:base-crafting/item-info/attack-speed-parameter#label";
  static constexpr std::string_view MovementSpeedLableKey =
      "l10n:base-crafting/item-info/movement-speed-parameter#label";
  static constexpr std::string_view HealthRestoreKey =
      "l10n:base-crafting/item-info/health-parameter#label";
  static constexpr std::string_view CurseRestoreKey =
      "l10n:base-crafting/item-info/curse-parameter#label";
  static constexpr std::string_view HungerRestoreKey =
      "l10n:base-crafting/item-info/hunger-parameter#label";
  static constexpr std::string_view ThirstRestoreKey =
      "l10n:base-crafting/item-info/thirst-parameter#label";
  static constexpr std::string_view StorableInfoKey =
      "l10n:base-crafting/item-info/storable-info#label";
  static constexpr std::string_view AttackVisibilityLableKey =
      "l10n:base-crafting/item-info/attack-visibility#label";
  static constexpr std::string_view CraftedItemLimitReach =
      "l10n:crafting/craft-item/storable-limit-reach#label";
  static constexpr std::string_view CraftedItemLimit =
      "l10n:crafting/craft-item/storable-limit#label";

  core::Collection<RequiredResourceViewModel> RequiredItems;
  // Created together with the panel, so the pointer is already non-null before the first refresh.
  // RecipeBlueprints is built the same way.
  std::shared_ptr<InventoryItemViewModel> ItemTypeId = std::make_shared<InventoryItemViewModel>();
  core::StringProperty Name;
  core::StringProperty ShortDescription;
  core::StringProperty FullDescription;
  core::StringProperty RequiredLevel;
  core::StringProperty ItemParameters;
  core::StringProperty LimitReachText;
  core::StringProperty ItemCraftLimit;
  core::StringProperty PreviousItemName;
  core::Collection<ItemParameterViewModel> ParametersTable;
  std::shared_ptr<RecipeBlueprintsViewModel> RecipeBlueprints =
      std::make_shared<RecipeBlueprintsViewModel>();
  core::DoubleProperty CurrentCraftTime;
  core::DoubleProperty MaxCraftTime;
  core::BoolProperty CraftInProgress;
  core::BoolProperty HasRequiredLevel;
  core::BoolProperty CraftButtonIsActive;
  core::BoolProperty CraftButtonIsVisible;
  core::BoolProperty IsCraftedItemLimitReach;
  core::BoolProperty IsCraftOnMap;
  core::BoolProperty UpgradeButtonIsActive;
  core::BoolProperty UpgradeButtonIsVisible;
  core::BoolProperty IsPreviousLevelRequired;
  core::BoolProperty IsRecipeOpen;
  // An optional, so that having no previous level stays distinct from a previous level of 0.
  core::Property<std::optional<int32_t>> PreviousLevel;

  // Every property declared above has its own VM_FIELD entry and both click handlers have a
  // VM_COMMAND; a new one needs its entry here as well.
  VIEW_MODEL(CraftingItemInfoViewModel, GameplayRefreshableViewModel, VM_FIELD(RequiredItems),
             VM_FIELD(ItemTypeId), VM_FIELD(Name), VM_FIELD(ShortDescription),
             VM_FIELD(FullDescription), VM_FIELD(RequiredLevel), VM_FIELD(ItemParameters),
             VM_FIELD(LimitReachText), VM_FIELD(ItemCraftLimit), VM_FIELD(PreviousItemName),
             VM_FIELD(ParametersTable), VM_FIELD(RecipeBlueprints), VM_FIELD(CurrentCraftTime),
             VM_FIELD(MaxCraftTime), VM_FIELD(CraftInProgress), VM_FIELD(HasRequiredLevel),
             VM_FIELD(CraftButtonIsActive), VM_FIELD(CraftButtonIsVisible),
             VM_FIELD(IsCraftedItemLimitReach), VM_FIELD(IsCraftOnMap),
             VM_FIELD(UpgradeButtonIsActive), VM_FIELD(UpgradeButtonIsVisible),
             VM_FIELD(IsPreviousLevelRequired), VM_FIELD(IsRecipeOpen), VM_FIELD(PreviousLevel),
             VM_COMMAND(OnCraftClick), VM_COMMAND(OnUpgradeClick))

  // Another recipe than the shown one is shown at the next refresh; the same does nothing.
  void Set(ItemRecipeId recipeId);
  // Casts without checking that such a recipe exists. The caller with a plain number, OnTabClick,
  // has already matched it against its tabs.
  void Set(int32_t recipeId) { Set(static_cast<ItemRecipeId>(recipeId)); }

  void OnCraftClick();
  void OnUpgradeClick();

  // Works on the recipe passed in, not on a lookup of its own by id. It is not const, so unlike
  // the const queries beside it, it may change the panel's fields; do not assume that calling it
  // leaves them alone.
  CraftState GetState(core::GuardRef<IGameplayModelReadonly> guard, const ItemRecipe& recipe);
  // An empty result is different from a limit of 0, so test it before using the number.
  std::optional<int32_t> GetCraftLimit(const ItemRecipe& recipe) const;
  // Whether `count` more of the type would pass its placing limit in the current home sector;
  // the sums are taken in 64 bits.
  bool IsItemLimitReach(core::GuardRef<IGameplayModelReadonly> guard, const SceneObjectType& type,
                        int32_t count) const;
  std::string GetItemParams(const ItemRecipe& recipe) const;
  std::vector<ItemParameterData> GetItemParametersTable(const ItemRecipe& recipe);

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // An entry of the result can be empty, so each has to be checked before its content is read.
  std::vector<std::optional<RequiredResourcesParams>> GetRequiredItems(
      core::GuardRef<IGameplayModelReadonly> guard, const ItemRecipe& recipe);
  int32_t GetUserItemsCount(core::GuardRef<IGameplayModelReadonly> guard,
                            InventoryItemTypeId type) const;
  // The result has the type that CraftingItemsComparison takes as its previous product. Null is
  // valid there and gives rows without a previous value.
  std::shared_ptr<const InventoryItemType> PreviousRecipeProduct(
      const IGameplayModelReadonly& model, const ItemRecipe& recipe) const;
  std::shared_ptr<CraftingOrder> GetCraftingOrder(const IGameplayModelReadonly& model) const;
  // Shares ownership, so the recipe stays alive for as long as the caller keeps the pointer. The
  // helpers above take a reference, hence a null result has to be ruled out before they are
  // called.
  std::shared_ptr<const ItemRecipe> GetCurrentItemRecipe() const;

  // The four services are pulled by member initialisers, that is, while the panel is being
  // constructed, so they have to be available before one is made.
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _model =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<ServerSettingsService> _settings = core::PullRequired<ServerSettingsService>();

  // The braces start the id at zero; without them it would be indeterminate until the first Set.
  ItemRecipeId _recipeId{};
  bool _isNotEnough = false;
  // A press sent a command that has not finished: further presses do nothing.
  bool _commandRunning = false;
  std::optional<int32_t> _backpackId;
};

}  // namespace game
