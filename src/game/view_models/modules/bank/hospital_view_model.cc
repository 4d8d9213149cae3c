/*
 * Builds the filter tabs, the filtered rows, the expiry countdown and the redeem panel. Clicks on
 * tabs and rows only record the choice, move the selection marks and call MarkAsDirty; Refresh
 * derives the rows, the countdown and the panel from the recorded filter and entry id. The first
 * OnEnabled makes the providers that Refresh reads, and until then Refresh does nothing. Subscribe
 * ties the tab to changes of raids, crafting and account.
 */
#include "game/view_models/modules/bank/hospital_view_model.h"

#include <algorithm>
#include <vector>

#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void HospitalViewModel::OnEnabled() {
  RootGameplayRefreshableViewModel::OnEnabled();
  // Made once: later enablings reuse the providers and only refill the tabs.
  if (!_providers[0]) {
    const auto click = [weak = WeakFrom(this)](const std::shared_ptr<core::ISelectable>& tab) {
      if (const auto self = weak.lock()) self->OnFilterClick(tab);
    };
    _providers[0] = std::make_unique<AllStolenItemsFilterDataProvider>(click);
    _providers[1] = std::make_unique<StolenEquipmentFilterDataProvider>(click);
    _providers[2] = std::make_unique<StolenScrollsFilterDataProvider>(click);
    _providers[3] = std::make_unique<StolenResourceFilterDataProvider>(click);
  }
  std::vector<TabButtonViewModel::TabData> tabs;
  tabs.reserve(_providers.size());
  for (const auto& provider : _providers) {
    TabButtonViewModel::TabData data = provider->GetTabData();
    // OnFilterClick casts the tab's id back to HospitalFilterType, so the enum value goes in here.
    data.FormId = static_cast<int32_t>(provider->Id());
    tabs.push_back(std::move(data));
  }
  core::CollectionSetterExtensions::Set(Filters, tabs);
  // Filter values double as tab positions: Scrolls is 2 and its provider sits at _providers[2], so
  // Filters.At(2) is its tab. A new or reordered provider must keep this match.
  const int32_t position = static_cast<int32_t>(_selectedFilterId);
  if (position < Filters.Count()) OnFilterClick(Filters.At(position));
}

void HospitalViewModel::OnDisabled() {
  RootGameplayRefreshableViewModel::OnDisabled();
  for (const auto& row : Items) row->SetSelected(false);
  _selectedEntryId.reset();
  ShowRedeemSlider.Set(false);
}

void HospitalViewModel::OnFilterClick(const std::shared_ptr<core::ISelectable>& tab) {
  if (!tab) return;
  // Clicking the selected tab again must not unselect it, so the ids are compared; a tab that no
  // longer exists needs no unmarking.
  if (const auto last = _selectedFilter.lock(); last && last->Id() != tab->Id()) {
    last->SetSelected(false);
  }
  tab->SetSelected(true);
  _selectedFilter = tab;
  _selectedFilterId = static_cast<HospitalFilterType>(tab->Id());
  MarkAsDirty();
}

void HospitalViewModel::SelectStolenItem(const std::shared_ptr<IStolenItem>& item) {
  if (!item) return;
  for (const auto& row : Items) {
    if (row->Selected()) row->SetSelected(false);
  }
  item->SetSelected(true);
  _selectedEntryId = item->Id();
  MarkAsDirty();
}

void HospitalViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                  core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  const auto& user = model.User();
  if (const SpRaidsWrapperReadonly* raids = user.Raids()) {
    subscriber.Enable(raids->StolenItems().OnChanged);
  }
  if (const CraftingWrapperReadonly* crafting = user.Crafting()) {
    subscriber.Enable(crafting->OnChanged);
  }
  // The rows' and the panel's affordability follow the balance.
  if (const ISpAccountWrapperReadonly* account = user.Account()) {
    subscriber.Enable(account->OnChanged);
  }
}

const IHospitalFilterDataProvider& HospitalViewModel::SelectedProvider() const {
  // Falls back to the first provider, which must therefore exist; Refresh checks that before
  // calling.
  const auto found = std::find_if(_providers.begin(), _providers.end(), [this](const auto& p) {
    return p && p->Id() == _selectedFilterId;
  });
  return found != _providers.end() ? **found : *_providers[0];
}

void HospitalViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  if (!_providers[0]) return;
  const auto filtered = SelectedProvider().FilteredData(guard);

  const IGameplayModelReadonly& model = *guard.Model();
  const SpRaidsWrapperReadonly* raids = model.HasUser() ? model.User().Raids() : nullptr;
  std::optional<base::DateTime> soonest;
  if (raids != nullptr) {
    // The minimum runs over all stolen entries, not the filtered ones: with a scroll expiring at
    // 9:00 and equipment at 10:00, the Equipment tab still counts down to 9:00.
    for (const auto& entry : raids->StolenItems().All()) {
      if (entry && (!soonest || entry->WillBeExpiredAt < *soonest)) {
        soonest = entry->WillBeExpiredAt;
      }
    }
  }
  if (soonest) {
    ItemExpireTime->Start(soonest, core::DateFormatSize::Two, std::nullopt);
  } else {
    ItemExpireTime->Stop();
  }

  IsItemsEmpty.Set(filtered.empty());
  IsFilteredItemsEmpty.Set(filtered.empty());

  std::vector<StolenItemViewModel::SettableData> rows;
  rows.reserve(filtered.size());
  const std::weak_ptr<IStolenItemSelectHandler> handler = WeakFrom(this);
  for (const auto& entry : filtered) rows.push_back({entry, handler});
  core::CollectionSetterExtensions::Set(Items, guard, rows);

  // The choice follows its entry, not the row that showed it.
  bool shown = false;
  for (const auto& row : Items) {
    // The id outlives a filter change: choose scroll 7, switch to Equipment and no row matches, so
    // the panel hides; back under All, row 7 is marked again.
    const bool chosen = _selectedEntryId && row->Id() == *_selectedEntryId;
    row->SetSelected(chosen);
    shown = shown || chosen;
  }
  // A shown row implies that the id is set, so the short circuit guards the dereference.
  ShowRedeemSlider.Set(shown && RedeemItem->Set(guard, *_selectedEntryId));
}

}  // namespace game
