#pragma once

// The settings form: the five tabs' contents (player information, profile, game settings, news,
// about) with one tab button each, the selected tab, the unread news on the News button, and a
// question before leaving while the Profile or Settings tab holds edits not applied. Its inner
// view models are enabled and disabled with it. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/inventory/support_tab_button_view_model.h"
#include "game/view_models/inventory/tab_button_view_model.h"
#include "game/view_models/modules/settings/settings_form_navigation.h"
#include "game/view_models/modules/settings/settings_tabs.h"
#include "game/view_models/modules/settings_form/about_tab_view_model.h"
#include "game/view_models/modules/settings_form/hero_tab_view_model.h"
#include "game/view_models/modules/settings_form/news_view_model.h"
#include "game/view_models/modules/settings_form/settings_tab_view_model.h"
#include "game/view_models/modules/settings_form/user_info_tab_view_model.h"

namespace game {

class SettingsFormViewModel final
    : public WindowGameplayRefreshableViewModel<SettingsFormNavigation> {
  using Base = WindowGameplayRefreshableViewModel<SettingsFormNavigation>;

 public:
  static constexpr std::string_view LocalizationKey = "l10n:alert-popup/dont-save-changes#message";

  core::IntProperty TabIndex;
  std::shared_ptr<::game::HeroTabViewModel> HeroTabViewModel =
      std::make_shared<::game::HeroTabViewModel>();
  std::shared_ptr<UserInfoTabViewModel> InfoTabViewModel = std::make_shared<UserInfoTabViewModel>();
  std::shared_ptr<SettingsTabViewModel> SettingsInfo = std::make_shared<SettingsTabViewModel>();
  std::shared_ptr<AboutTabViewModel> HelpInfo = std::make_shared<AboutTabViewModel>();
  std::shared_ptr<NewsViewModel> News = std::make_shared<NewsViewModel>();
  std::shared_ptr<SupportTabButtonViewModel> AboutTab =
      std::make_shared<SupportTabButtonViewModel>();
  std::shared_ptr<TabButtonViewModel> ProfileTab = std::make_shared<TabButtonViewModel>();
  std::shared_ptr<TabButtonViewModel> SettingsTab = std::make_shared<TabButtonViewModel>();
  std::shared_ptr<TabButtonViewModel> NewsTab = std::make_shared<TabButtonViewModel>();
  std::shared_ptr<TabButtonViewModel> EffectTab = std::make_shared<TabButtonViewModel>();

  VIEW_MODEL(SettingsFormViewModel, Base, VM_FIELD(TabIndex), VM_FIELD(HeroTabViewModel),
             VM_FIELD(InfoTabViewModel), VM_FIELD(SettingsInfo), VM_FIELD(HelpInfo), VM_FIELD(News),
             VM_FIELD(AboutTab), VM_FIELD(ProfileTab), VM_FIELD(SettingsTab), VM_FIELD(NewsTab),
             VM_FIELD(EffectTab), VM_COMMAND(OnBankOpenClick), VM_COMMAND(OnCraftClick))

  // The tab buttons' click. An id outside SettingsTabs opens the Effects tab (warned).
  void OnTabChange(const std::shared_ptr<core::ISelectable>& selectedTab);
  // Leaves for the bank's crystal offers, asking first about unsaved edits.
  void OnBankOpenClick();
  // Leaves for the main activity form's craft tab, asking first about unsaved edits.
  void OnCraftClick();

  SettingsTabs SelectedTab() const noexcept { return _selectedTab; }

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void OnEnabled() override;
  void OnDisabled() override;
  // Closes the form, asking first about unsaved edits.
  void OnClose() override;

 private:
  void CheckChanges(std::function<void()> whenOk, const std::function<void()>& hasntChanges);
  TabButtonViewModel::TabData GetTabData(SettingsTabs tab);
  void LogOpenTab();
  // A valid tab for `id`: the Effects tab, warned, for anything else.
  static SettingsTabs TabOf(int32_t id);

  std::weak_ptr<core::ISelectable> _openedTab;
  int32_t _unreadNewsCount = 0;
  SettingsTabs _selectedTab = SettingsTabs::Effects;
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guards =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
};

}  // namespace game
