#pragma once

// Pieces of the hero crafting tab that stand on their own: the recipe-upgrade badge the HUD and
// the main activity form show while some recipe can be upgraded, and one level tab of a recipe
// chain with whether that level is open, ready for its upgrade or how many of its blueprints are
// learnt. Both refresh on the hero's and the crafting wrapper's changes.
//
// Threads: main thread only.

#include <cstdint>
#include <optional>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

// Subscribes to the hero's and the crafting wrapper's OnChanged.
void EnableOnHeroAndCrafting(GameplayRefreshableViewModelSubscriber& subscriber,
                             const IGameplayModelReadonly& model);

class RecipeUpgradeIndicatorViewModel : public GameplayRefreshableViewModel {
 public:
  core::BoolProperty IsReadyForUpgrade;

  VIEW_MODEL(RecipeUpgradeIndicatorViewModel, GameplayRefreshableViewModel,
             VM_FIELD(IsReadyForUpgrade))

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  // True while a recipe of the whole table, bench and hidden recipes included, can be upgraded.
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

class ItemLevelTabViewModel : public RootGameplayRefreshableViewModel,
                              public core::ISettableViewModel<int32_t> {
 public:
  core::IntProperty RecipeId;
  core::Property<std::optional<int32_t>> Level;
  core::IntProperty BluePrintsCount;
  core::BoolProperty IsReadyForUpgrade;
  core::BoolProperty IsOpened;

  VIEW_MODEL(ItemLevelTabViewModel, RootGameplayRefreshableViewModel, VM_FIELD(RecipeId),
             VM_FIELD(Level), VM_FIELD(BluePrintsCount), VM_FIELD(IsReadyForUpgrade),
             VM_FIELD(IsOpened))

  // The tab's recipe; the tab shows it at its next refresh.
  void Set(const int32_t& receiptId) override;

  int32_t Id = 0;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
