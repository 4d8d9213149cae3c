#pragma once

// The bank's window ("BankForm"): the strip of bank tabs the settings allow, the sub-tab strip of
// the selected offer tab (Supplies with its Crystals sub-tab), the two offer lines or the crystal
// packs of the selected sub-tab, the store's availability and the hint about unseen storage
// goods. The form opens at the tab and sub-tab its navigation asks for, logs each tab shown as an
// analytics screen and marks the storage visited when its tab shows goods.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/navigation/window_service.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/tab_button_view_model.h"
#include "game/view_models/modules/bank/bank_default_payments_tab_view_model.h"
#include "game/view_models/modules/bank/bank_tab_button_view_model.h"
#include "game/view_models/modules/bank/bank_tab_line_view_model.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"

namespace game {

class BankFormViewModel final : public WindowGameplayRefreshableViewModel<BankFormNavigation> {
  using Base = WindowGameplayRefreshableViewModel<BankFormNavigation>;

 public:
  static constexpr const char* SubTabStubKey = "l10n:bank-form/sub-tab-stub?tab={0}#label";
  static constexpr const char* SubTabNameKey = "l10n:bank-form/sub-tab-button?tab={0}#label";
  static constexpr const char* TabScreenFormat = "{0}BankTab";

  core::Collection<BankTabButtonViewModel> TabButtons;
  core::Collection<TabButtonViewModel> SubTabsButtons;
  std::shared_ptr<BankTabLineViewModel> FirstLine = std::make_shared<BankTabLineViewModel>(0);
  std::shared_ptr<BankTabLineViewModel> SecondLine = std::make_shared<BankTabLineViewModel>(1);
  std::shared_ptr<BankDefaultPaymentsTabViewModel> DefaultPayments =
      std::make_shared<BankDefaultPaymentsTabViewModel>();
  core::BoolProperty IsStoreAvailable;
  core::BoolProperty ShowItemsHelper;
  core::StringProperty SubTabStub;
  core::IntProperty TabIndex;     // a BankTab
  core::IntProperty SubTabIndex;  // a BankSubTab

  VIEW_MODEL(BankFormViewModel, Base, VM_FIELD(TabButtons), VM_FIELD(SubTabsButtons),
             VM_FIELD(FirstLine), VM_FIELD(SecondLine), VM_FIELD(DefaultPayments),
             VM_FIELD(IsStoreAvailable), VM_FIELD(ShowItemsHelper), VM_FIELD(SubTabStub),
             VM_FIELD(TabIndex), VM_FIELD(SubTabIndex))

  // The tab buttons' click: selects the tab, builds its sub-tabs when it is another tab, refreshes
  // and logs the tab's screen.
  void OnTabButtonClick(const std::shared_ptr<core::ISelectable>& button);
  // The sub-tab buttons' click: selects the sub-tab.
  void OnSubTabClick(const std::shared_ptr<core::ISelectable>& button);

  // The tabs the strip shows: the settings' tabs that the player's offers give a sub-tab, and
  // Storage and Hospital, in the settings' order; without a tab list Best, Equipment, Supplies,
  // Storage and Hospital.
  std::vector<BankTab> BankTabs() const;
  // The sub-tabs the player's offers place in the tab, in order of first appearance.
  std::vector<BankSubTab> GetSubTabsForTab(BankTab tab) const;
  // Whether an active offer of the tab and sub-tab has a discounted price option.
  bool ShowDiscountSubTabMark(BankTab tab, BankSubTab subTab) const;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void OnEnabled() override;
  // Closes the form unless a popup is open over it.
  void OnClose() override;

 private:
  void SubTabs(BankTab tab, std::optional<BankSubTab> subTab);
  void UpdateDiscountSubTabMarks(const core::GuardRef<IGameplayModelReadonly>& guard, BankTab tab);
  bool ShowDiscountSubTabMark(const core::GuardRef<IGameplayModelReadonly>& guard, BankTab tab,
                              BankSubTab subTab) const;

  std::shared_ptr<core::ISelectable> _selectedTab;
  std::shared_ptr<core::ISelectable> _selectedSubTab;
  PurchaseReason _reason;
  bool _initialized = false;

  core::Dep<ServerSettingsService> _serverSettings = core::Pull<ServerSettingsService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guards =
      core::Pull<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ILocalization> _localization = core::Pull<core::ILocalization>();
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::IPopupService> _popups = core::PullRequired<core::IPopupService>();
};

}  // namespace game
