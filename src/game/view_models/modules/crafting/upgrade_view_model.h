#pragma once

// The upgrade panel of a building of the home sector (a workbench, a recycler, a chest, a thief's
// table): its name with the level, description and icon, the upgrade's ingredient cells with what
// lies in the building's Upgrade slots, what the next level brings (a recipe, a faster crafting,
// more recycler offers, a larger chest stack), the crystal price of the missing part, and the
// progress of an upgrade started here. Its buttons start the upgrade with the ingredients or for
// crystals; a completion action runs when an upgrade started here is over while it is enabled.
//
// The raid bench's panel derives from it and overrides the five boost operations and Refresh.
// Threads: main thread only; the starting callbacks hold the panel weakly.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/property.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/inventory_item_view_model.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/crafting/ingredient_view_model.h"
#include "game/view_models/modules/crafting/iterative_ingridient_view_model.h"

namespace game {

struct ItemRecipe;
struct Resources;
struct SceneObject;
struct SceneObjectType;

class UpgradeViewModel : public GameplayRefreshableViewModel {
 public:
  static constexpr std::string_view FullUpdatedBoostKey =
      "l10n:workbench/upgrade/craft-boost#message";
  static constexpr std::string_view BenchNameFormatKey = "l10n:workbench/upgrade/name-level#title";
  static constexpr std::string_view FullBonusSceneObjectFormatKey =
      "l10n:scene-object/upgrade/chest/full-boost#label";
  static constexpr std::string_view CurrentUpdatedSceneObjectFormatKey =
      "l10n:scene-object/upgrade/chest/current-bonus-boost#label";
  static constexpr std::string_view ChestBoostNameKey =
      "l10n:scene-object/upgrade/chest/boost-name#label";
  static constexpr std::string_view CraftingSpeedBonusKey =
      "l10n:workbench/upgrade/crafting-time#label";
  static constexpr std::string_view RecycleSpeedBonusKey =
      "l10n:workbench/upgrade/recycle-speed-bonus#label";
  static constexpr std::string_view RecycleSlotBonusKey =
      "l10n:workbench/upgrade/recycle-slot-bonus#label";
  static constexpr int32_t Percents = 100;
  static constexpr int32_t IngredientSlotsCount = 5;

  core::Collection<IterativeIngridientViewModel> IngredientItems;
  core::Property<DescriptionTooltipData> TooltipDescription;
  core::BoolProperty CanUpdate;
  core::BoolProperty IsUpdating;
  core::BoolProperty IsMaxLevel;
  core::DoubleProperty MaxUpdateProgress;
  core::DoubleProperty CurrentProgress;
  core::StringProperty BecnhName;
  core::StringProperty BenchDescription;
  core::StringProperty CurrentBoost;
  core::StringProperty CurrentDescriptionBoost;
  core::StringProperty BoostAfterUpdate;
  core::StringProperty FullUpdateBoost;
  core::StringProperty NewRecipeName;
  core::StringProperty BonusName;
  core::IntProperty CrystalUpgradePrice;
  std::shared_ptr<InventoryItemViewModel> NewRecipeItemTypeId =
      std::make_shared<InventoryItemViewModel>();
  std::shared_ptr<InventoryItemViewModel> BenchIconId = std::make_shared<InventoryItemViewModel>();

  VIEW_MODEL(UpgradeViewModel, GameplayRefreshableViewModel, VM_FIELD(IngredientItems),
             VM_FIELD(TooltipDescription), VM_FIELD(CanUpdate), VM_FIELD(IsUpdating),
             VM_FIELD(IsMaxLevel), VM_FIELD(MaxUpdateProgress), VM_FIELD(CurrentProgress),
             VM_FIELD(BecnhName), VM_FIELD(BenchDescription), VM_FIELD(CurrentBoost),
             VM_FIELD(CurrentDescriptionBoost), VM_FIELD(BoostAfterUpdate),
             VM_FIELD(FullUpdateBoost), VM_FIELD(NewRecipeName), VM_FIELD(BonusName),
             VM_FIELD(CrystalUpgradePrice), VM_FIELD(NewRecipeItemTypeId), VM_FIELD(BenchIconId),
             VM_COMMAND(OnUpdateClick), VM_COMMAND(OnCrystalUpgradeClick))

  // Binds the panel to a building of the current scene; the behaviour goes to the ingredient
  // cells, the action runs when an upgrade started here completes (may be none).
  void Set(int32_t sceneObjectId, const std::shared_ptr<IInventoryBehaviour>& inventoryBehaviour,
           std::function<void()> onCompleteUpdate);

  // The upgrade button: with the supplied ingredients.
  void OnUpdateClick();
  // The crystal button: for crystals, when the balance holds the price; else the minibank.
  void OnCrystalUpgradeClick();

  int32_t SceneObjectId() const noexcept { return _sceneObjectId; }

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;
  void OnDisabled() override;

  // The bench values; the raid bench's panel gives its own.
  virtual double GetBoost(const SceneObjectType& type);
  virtual std::string GetCurrentDescriptionBoost(const SceneObjectType& type);
  virtual std::string GetBenchBoostName();
  virtual std::string GetFullUpdatedString(const SceneObjectType& type);
  virtual std::string GetBoostFormatString(double boost);

  bool CanStartUpdate(const IGameplayModelReadonly& model);
  void SetBenchInfo(core::GuardRef<IGameplayModelReadonly> guard, const SceneObjectType& type,
                    const SceneObjectType* next);
  void SetRecyclerInfo(core::GuardRef<IGameplayModelReadonly> guard, const SceneObjectType& type,
                       const SceneObjectType* next);
  void SetChestInfo(core::GuardRef<IGameplayModelReadonly> guard, const SceneObjectType& type,
                    const SceneObjectType* next);
  void SetIngredients(core::GuardRef<IGameplayModelReadonly> guard, const SceneObjectType& type);
  std::vector<std::shared_ptr<IngredientParams>> GetIngredientsForUpdate(
      const IGameplayModelReadonly& model, const SceneObjectType& type);
  std::shared_ptr<const ItemRecipe> FindRecipe(const SceneObjectType& currentObjectType,
                                               const SceneObjectType& nextLevelObjectType) const;
  void StartUpdate();
  // The progress of an upgrade that did not start: hidden, no longer followed.
  void StopUpdate();
  void NotEnoughCrystalsAlert(const IGameplayModelReadonly& model, const Resources& price);

  core::Dep<IStaticDataService> Static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> Localization = core::PullRequired<core::ILocalization>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> GuardService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();

 private:
  // The building in the current scene, or null.
  std::shared_ptr<SceneObject> Building(const IGameplayModelReadonly& model) const;
  std::string ItemName(int32_t itemTypeId) const;
  // Runs the command with StartUpdate as its starting callback; a press while one runs does
  // nothing.
  template <class TCmd>
  void Send(int32_t id);

  int32_t _sceneObjectId = 0;
  std::weak_ptr<IInventoryBehaviour> _inventoryBehaviour;
  std::function<void()> _onCompleteUpdate;
  base::DateTime _startTime;
  base::DateTime _finishTime;
  bool _isSet = false;
  bool _commandRunning = false;
};

}  // namespace game
