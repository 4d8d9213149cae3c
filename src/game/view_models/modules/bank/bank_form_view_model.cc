/*
 * Drives the bank window from its navigation, the button clicks and the gameplay model. Opening
 * builds the tab strip and the asked tab's sub-tabs; clicks then record the selected buttons and
 * mark the form dirty. Refresh reads those selections to decide which offer lines or crystal packs
 * to update, and does nothing beyond the base work until a tab is selected. Tab and sub-tab
 * buttons carry their enum value as Id, which is cast back wherever a selection is read.
 */
#include "game/view_models/modules/bank/bank_form_view_model.h"

#include <algorithm>
#include <utility>

#include "base/format.h"
#include "core/view_models/collection_setters.h"
#include "game/models/common/enum_member_name.h"
#include "game/models/gameplay/modules/bank_storage/bank_settings.h"
#include "game/models/gameplay/modules/bank_storage/commands/visit_bank_storage_cmd.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/common/enum_lower_case.h"
#include "game/view_models/modules/bank/bank_tab_extensions.h"
#include "game/view_models/modules/bank/navigation/store_not_initialized.h"

namespace game {
namespace {

// Null when the guard has no model, the model no user or the user no offers; callers treat all
// three as having no offers.
const SpOffersWrapper* OffersOf(const core::GuardRef<IGameplayModelReadonly>& guard) {
  const IGameplayModelReadonly* model = guard.Model();
  return model != nullptr && model->HasUser() ? model->User().Offers() : nullptr;
}

}  // namespace

// The fallback list is returned unfiltered, before any guard is taken. Only a list from the
// settings is checked against the player's offers.
std::vector<BankTab> BankFormViewModel::BankTabs() const {
  const auto settings = _serverSettings ? _serverSettings->Get<BankSettings>() : nullptr;
  if (!settings || !settings->BankTabs) {
    return {BankTab::Best, BankTab::Equipment, BankTab::Supplies, BankTab::Storage,
            BankTab::Hospital};
  }
  std::vector<BankTab> tabs;
  if (!_guards) return tabs;
  const auto guard = _guards->ReadOrUseCurrent();
  for (const int32_t id : *settings->BankTabs) {
    const auto tab = static_cast<BankTab>(id);
    // Storage and Hospital pass without the sub-tab check, since they are shown without sub-tabs;
    // another tab with nothing to list is dropped.
    if (BankTabExtensions::IsStorageTab(tab) || BankTabExtensions::IsHospitalTab(tab) ||
        BankTabExtensions::IsTabHasSubTabs(tab, guard)) {
      tabs.push_back(tab);
    }
  }
  return tabs;
}

std::vector<BankSubTab> BankFormViewModel::GetSubTabsForTab(BankTab tab) const {
  if (!_guards) return {};
  const auto guard = _guards->ReadOrUseCurrent();
  const SpOffersWrapper* offers = OffersOf(guard);
  return offers != nullptr ? offers->GetSubTabs(tab) : std::vector<BankSubTab>{};
}

// Takes its own guard for callers that have none; Refresh passes its guard to the other overload
// instead.
bool BankFormViewModel::ShowDiscountSubTabMark(BankTab tab, BankSubTab subTab) const {
  if (!_guards) return false;
  const auto guard = _guards->ReadOrUseCurrent();
  return ShowDiscountSubTabMark(guard, tab, subTab);
}

bool BankFormViewModel::ShowDiscountSubTabMark(const core::GuardRef<IGameplayModelReadonly>& guard,
                                               BankTab tab, BankSubTab subTab) const {
  const SpOffersWrapper* offers = OffersOf(guard);
  if (offers == nullptr) return false;
  for (const auto& offer : offers->GetTabActiveOffers(tab, subTab)) {
    const auto type = offer ? offer->Type(*_staticData) : nullptr;
    if (!type || !type->VisibleInfo || !type->VisibleInfo->Tabs || !type->PriceInfos) continue;
    const auto& placements = *type->VisibleInfo->Tabs;
    // Tab and sub-tab must match within one placement. An offer placed at Supplies/Crystals and at
    // Equipment with another sub-tab does not count for Equipment/Crystals.
    const bool placed = std::any_of(placements.begin(), placements.end(), [&](const auto& info) {
      return info && info->Tab == tab && info->SubTab == subTab;
    });
    if (!placed) continue;
    const auto& options = *type->PriceInfos;
    // One option with a discount is enough; the remaining options and offers are not examined.
    if (std::any_of(options.begin(), options.end(),
                    [](const auto& option) { return option && option->DiscountPercents; })) {
      return true;
    }
  }
  return false;
}

void BankFormViewModel::OnEnabled() {
  Base::OnEnabled();
  const auto& navigation = Navigation();
  // Kept for the form's lifetime on screen, because each refresh passes it to the offer lines and
  // the crystal packs. A navigation without a reason gives a default one.
  _reason = navigation->Reason().value_or(PurchaseReason{});
  const BankTab asked = navigation->Tab();
  std::vector<BankTabButtonData> buttons;
  // The form owns the buttons and the buttons own the callbacks, so a strong pointer here would
  // make a cycle and keep the form alive.
  const std::weak_ptr<BankFormViewModel> weak =
      std::static_pointer_cast<BankFormViewModel>(shared_from_this());
  for (const BankTab tab : BankTabs()) {
    buttons.push_back({tab, GetSubTabsForTab(tab),
                       [weak](const std::shared_ptr<core::ISelectable>& button) {
                         if (auto self = weak.lock()) self->OnTabButtonClick(button);
                       },
                       tab == asked});
  }
  core::CollectionSetterExtensions::Set(TabButtons, buttons);
  TabIndex.Set(static_cast<int32_t>(asked));
  SubTabs(asked, navigation->SubTab());
}

// Selection is compared by Id, not by pointer. Clicking the selected tab again keeps its sub-tab
// strip, yet still marks the form dirty and logs the screen.
void BankFormViewModel::OnTabButtonClick(const std::shared_ptr<core::ISelectable>& button) {
  if (!button) return;
  const auto tab = static_cast<BankTab>(button->Id());
  if (!_selectedTab || _selectedTab->Id() != button->Id()) {
    if (_selectedTab) _selectedTab->SetSelected(false);
    SubTabs(tab, std::nullopt);
  }
  _selectedTab = button;
  button->SetSelected(true);
  TabIndex.Set(button->Id());
  MarkAsDirty();
  // Set after the first tab click. Until then SubTabs and OnSubTabClick change the selection
  // without marking the form dirty, so the initial setup asks for its refresh through the call
  // above.
  _initialized = true;
  // The member name fills the format: Supplies is logged as SuppliesBankTab.
  LogOpenTab(base::Format(TabScreenFormat, EnumMemberName(tab)));
}

void BankFormViewModel::OnSubTabClick(const std::shared_ptr<core::ISelectable>& button) {
  if (!button) return;
  if (_selectedSubTab && _selectedSubTab->Id() != button->Id()) _selectedSubTab->SetSelected(false);
  _selectedSubTab = button;
  button->SetSelected(true);
  SubTabIndex.Set(button->Id());
  if (_initialized) MarkAsDirty();
}

// Rebuilds the sub-tab strip for an offer tab. A tab that is not an offer tab, or has no sub-tabs,
// returns early and leaves the strip, its index and the stub text untouched.
void BankFormViewModel::SubTabs(BankTab tab, std::optional<BankSubTab> subTab) {
  std::vector<BankSubTab> subTabs = GetSubTabsForTab(tab);
  if (!BankTabExtensions::IsOfferTab(tab) || subTabs.empty()) return;
  // The crystal packs come from static payments, not offers, so their sub-tab is added here. It
  // goes just before SoftCurrency, or last when that is absent, as find then returns the end.
  if (tab == BankTab::Supplies) {
    const auto soft = std::find(subTabs.begin(), subTabs.end(), BankSubTab::SoftCurrency);
    subTabs.insert(soft, BankSubTab::Crystals);
  }
  // Checked after the insertion above, so a navigation asking for Crystals is honoured. An
  // unavailable or unspecified sub-tab falls back to the first, which exists because empty lists
  // returned earlier.
  const bool asked = subTab && std::find(subTabs.begin(), subTabs.end(), *subTab) != subTabs.end();
  const BankSubTab selected = asked ? *subTab : subTabs.front();
  SubTabIndex.Set(static_cast<int32_t>(selected));
  const std::string tabName = LowerCase(EnumMemberName(tab));
  // The stub text is for a strip with a single sub-tab. Equipment with one sub-tab uses the key
  // with tab=equipment; with two or more the text is empty.
  SubTabStub.Set(subTabs.size() >= 2 || !_localization
                     ? std::string()
                     : _localization->Localize(base::Format(SubTabStubKey, tabName)));
  const std::weak_ptr<BankFormViewModel> weak =
      std::static_pointer_cast<BankFormViewModel>(shared_from_this());
  std::vector<TabButtonData> buttons;
  buttons.reserve(subTabs.size());
  for (const BankSubTab id : subTabs) {
    TabButtonData data;
    data.FormId = static_cast<int32_t>(id);
    data.OnClick = [weak](const std::shared_ptr<core::ISelectable>& button) {
      if (auto self = weak.lock()) self->OnSubTabClick(button);
    };
    data.Select = id == selected;
    if (_localization) {
      data.TabName =
          _localization->Localize(base::Format(SubTabNameKey, LowerCase(EnumMemberName(id))));
    }
    // Gives the new button its starting mark; later offer changes reach it through
    // UpdateDiscountSubTabMarks.
    data.ForceShowMark = ShowDiscountSubTabMark(tab, id);
    buttons.push_back(std::move(data));
  }
  core::CollectionSetterExtensions::Set(SubTabsButtons, buttons);
  if (_initialized) MarkAsDirty();
}

void BankFormViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                  core::GuardRef<IGameplayModelReadonly> guard) {
  Base::Subscribe(subscriber, guard);
  // Offer changes trigger a refresh, which keeps the lines and discount marks current. Without
  // offers only the base subscriptions apply.
  if (const SpOffersWrapper* offers = OffersOf(guard)) subscriber.Enable(offers->OnChanged);
}

void BankFormViewModel::UpdateDiscountSubTabMarks(
    const core::GuardRef<IGameplayModelReadonly>& guard, BankTab tab) {
  // Every sub-tab's mark follows the offers, not only the selected one's.
  for (const auto& button : SubTabsButtons) {
    button->ShowMark.Set(ShowDiscountSubTabMark(guard, tab, static_cast<BankSubTab>(button->Id())));
  }
}

void BankFormViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  Base::Refresh(guard);
  // A tab is enough: Storage and Hospital show without a sub-tab.
  if (!_selectedTab) return;
  const auto tab = static_cast<BankTab>(_selectedTab->Id());
  if (_selectedSubTab) {
    const auto subTab = static_cast<BankSubTab>(_selectedSubTab->Id());
    if (BankTabExtensions::IsOfferTab(tab)) UpdateDiscountSubTabMarks(guard, tab);
    // Offer sub-tabs fill both lines, while the crystal sub-tab fills the payment slots. The marks
    // above are updated in either case.
    if (BankTabExtensions::IsOfferTab(tab) && !BankTabExtensions::IsDefaultPaymentSubTab(subTab)) {
      FirstLine->Refresh(guard, tab, subTab, _reason);
      SecondLine->Refresh(guard, tab, subTab, _reason);
    } else if (BankTabExtensions::IsDefaultPaymentSubTab(subTab)) {
      DefaultPayments->Refresh(guard, _reason);
    }
  }
  const IGameplayModelReadonly& model = *guard.Model();
  const SpBankStorageWrapper* bank = model.HasUser() ? model.User().BankStorage() : nullptr;
  const size_t count = bank != nullptr ? bank->Items().size() : 0;
  const bool visited = bank != nullptr && bank->Visited();
  // Showing the storage tab with unseen goods runs the visit command. An empty storage does not
  // count as visited, so goods arriving later can still raise the hint.
  if (count > 0 && BankTabExtensions::IsStorageTab(tab) && !visited) {
    std::make_shared<VisitBankStorageCmd>()->Execute();
  }
  // Three unseen goods show the hint on Supplies, but not on Storage, where the goods themselves
  // are on view.
  ShowItemsHelper.Set(count >= 1 && !BankTabExtensions::IsStorageTab(tab) && !visited);
  IsStoreAvailable.Set(StoreNotInitialized::IsStoreAvailable());
}

void BankFormViewModel::OnClose() {
  // The close request is dropped, not postponed: once the popup is gone, the form needs a new one.
  if (_popups->Current()) return;
  Base::OnClose();
}

}  // namespace game
