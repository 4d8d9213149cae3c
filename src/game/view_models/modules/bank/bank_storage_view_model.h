/*
 * Holds the storage tab's state for the form: a filter bar, four collections, an empty flag and a
 * trigger. The gameplay model drives it through two overrides, Subscribe naming the model events
 * to watch and Refresh reading the model under the guard it is given. Enabling and disabling the
 * tab form a second path, which touches the filter rather than the player's data.
 */
#pragma once

// The bank form's Storage tab: what the player owns but has not taken yet, in four lists
// (retention offers, gacha offers, goods, reward chests) narrowed by the filter bar.

#include <memory>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/trigger.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/bank/bank_item_view_model.h"
#include "game/view_models/modules/bank/bank_storage_filter_view_model.h"
#include "game/view_models/modules/bank/purchased_gacha_offer_view_model.h"
#include "game/view_models/modules/bank/purchased_retention_offer_view_model.h"
#include "game/view_models/modules/bank/reward_chest_view_model.h"

namespace game {

class BankStorageViewModel final : public RootGameplayRefreshableViewModel {
 public:
  // Created by its member initialiser, so the filter already exists when the constructor body and
  // any later override run.
  std::shared_ptr<BankStorageFilterViewModel> Filter =
      std::make_shared<BankStorageFilterViewModel>();
  core::BoolProperty IsEmpty;
  core::Collection<PurchasedRetentionOfferViewModel> PurchasedRetentionOffers;
  core::Collection<PurchasedGachaOfferViewModel> PurchasedGachaOffers;
  core::Collection<RewardChestViewModel> RewardChests;
  core::Collection<BankItemViewModel> Items;
  core::Trigger OnFilterChanged;

  VIEW_MODEL(BankStorageViewModel, RootGameplayRefreshableViewModel, VM_FIELD(Filter),
             VM_FIELD(IsEmpty), VM_FIELD(PurchasedRetentionOffers), VM_FIELD(PurchasedGachaOffers),
             VM_FIELD(RewardChests), VM_FIELD(Items), VM_FIELD(OnFilterChanged))

  BankStorageViewModel();

 protected:
  // The guard gives read access to the gameplay model for this call; Refresh receives its own.
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  // Both put the filter bar back on All.
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  // Both services are pulled while the object is being constructed, so they must be available
  // before an instance is made.
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
