#pragma once

// The bank form's Hospital tab: the items raiders took, under four filter tabs, with a countdown
// to the soonest expiry and the redeem panel of the chosen entry. The choice follows the entry:
// rows are reused by position, and a refresh marks the row that shows the chosen entry (the panel
// hides once that entry has left the filtered list).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/view_models/common/countdown_timer_view_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/tab_button_view_model.h"
#include "game/view_models/modules/bank/hospital_filter_data_provider.h"
#include "game/view_models/modules/bank/stolen_item_view_model.h"

namespace game {

class HospitalViewModel final : public RootGameplayRefreshableViewModel,
                                public IStolenItemSelectHandler {
 public:
  core::Collection<TabButtonViewModel> Filters;
  core::Collection<StolenItemViewModel> Items;
  std::shared_ptr<CountdownTimerViewModel> ItemExpireTime =
      std::make_shared<CountdownTimerViewModel>();
  std::shared_ptr<RedeemItemViewModel> RedeemItem = std::make_shared<RedeemItemViewModel>();
  core::BoolProperty IsItemsEmpty;
  core::BoolProperty IsFilteredItemsEmpty;
  core::BoolProperty ShowRedeemSlider;

  VIEW_MODEL(HospitalViewModel, RootGameplayRefreshableViewModel, VM_FIELD(Filters),
             VM_FIELD(Items), VM_FIELD(ItemExpireTime), VM_FIELD(RedeemItem),
             VM_FIELD(IsItemsEmpty), VM_FIELD(IsFilteredItemsEmpty), VM_FIELD(ShowRedeemSlider))

  // The filter tabs' callback: selects the clicked tab alone.
  void OnFilterClick(const std::shared_ptr<core::ISelectable>& tab);
  // The rows' callback: the row's entry becomes the chosen one.
  void SelectStolenItem(const std::shared_ptr<IStolenItem>& item) override;

 protected:
  // Fills the filter tabs and selects the one selected last (All the first time). The providers
  // are made at the first enabling, their clicks holding the hospital weakly.
  void OnEnabled() override;
  // Forgets the chosen entry and hides the panel; the filter stays.
  void OnDisabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  const IHospitalFilterDataProvider& SelectedProvider() const;

  std::array<std::unique_ptr<HospitalFilterDataProvider>, 4> _providers;
  std::optional<int32_t> _selectedEntryId;
  std::weak_ptr<core::ISelectable> _selectedFilter;
  HospitalFilterType _selectedFilterId = HospitalFilterType::All;
};

}  // namespace game
