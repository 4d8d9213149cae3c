#pragma once

// The Settings tab of the settings form: music, sounds and blood switches, the graphics quality,
// the local-notification groups, the game language and the account-link rows. Switches, quality
// and groups are edited freely and take effect together on Apply; the language changes at once
// through the language popup, a relogin alert, "SetUserLocale" and a restart. Refreshed when
// enabled and when marked dirty; it subscribes to no model event. Main thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/models/ui/block_ui_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/common/language.h"
#include "game/models/common/notifications/local_notification_service.h"
#include "game/models/common/notifications/push_notification_service.h"
#include "game/models/common/quality/quality_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/restart_service.h"
#include "game/models/login/login_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/account_links/apple_id_view_model.h"
#include "game/view_models/modules/account_links/facebook_view_model.h"
#include "game/view_models/modules/account_links/social_platforms_view_model.h"
#include "game/view_models/modules/account_links/velmora_view_model.h"
#include "game/view_models/modules/settings/language_item_view_model.h"
#include "game/view_models/modules/settings/notification_group_item_view_model.h"
#include "game/view_models/modules/settings/switch_button_view_model.h"

namespace game {

class SettingsTabViewModel final : public RootGameplayRefreshableViewModel {
 public:
  static constexpr std::string_view ReloginButtonKey = "l10n:common/relogin#button";
  static constexpr std::string_view ReloginAlertMessageKey =
      "l10n:alert-popup/relogin-alert/relogin-message#message";
  static constexpr std::string_view NotificationKey = "l10n:notification/settings-saved#label";
  static constexpr std::array<QualityLevel, 3> QualityLevels = {
      QualityLevel::Low, QualityLevel::Normal, QualityLevel::High};

  std::shared_ptr<LanguageItemViewModel> SelectedLanguage =
      std::make_shared<LanguageItemViewModel>();
  std::shared_ptr<SwitchButtonViewModel> Music = std::make_shared<SwitchButtonViewModel>();
  std::shared_ptr<SwitchButtonViewModel> Sounds = std::make_shared<SwitchButtonViewModel>();
  std::shared_ptr<SwitchButtonViewModel> Blood = std::make_shared<SwitchButtonViewModel>();
  // The account-link rows; their views enable them.
  std::shared_ptr<SocialPlatformsViewModel> SocialPlatforms =
      std::make_shared<SocialPlatformsViewModel>();
  std::shared_ptr<FacebookViewModel> Facebook = std::make_shared<FacebookViewModel>();
  std::shared_ptr<AppleIdViewModel> AppleId = std::make_shared<AppleIdViewModel>();
  std::shared_ptr<VelmoraViewModel> Velmora = std::make_shared<VelmoraViewModel>();
  core::BoolProperty ShowNotificationTab;
  core::Collection<NotificationGroupItemViewModel> NotificationGroupItems;
  // Written by the view; a level outside 0..QualityMaxLevel is refused and the old one kept.
  core::IntProperty CurrentQualityLevel{[this](const int32_t& oldValue, const int32_t& newValue) {
    OnQualityPushed(oldValue, newValue);
  }};
  core::IntProperty CurrentActiveLevel;
  core::IntProperty QualityMaxLevel;

  VIEW_MODEL(SettingsTabViewModel, RootGameplayRefreshableViewModel, VM_FIELD(SelectedLanguage),
             VM_FIELD(Music), VM_FIELD(Sounds), VM_FIELD(Blood), VM_FIELD(SocialPlatforms),
             VM_FIELD(Facebook), VM_FIELD(AppleId), VM_FIELD(Velmora),
             VM_FIELD(ShowNotificationTab), VM_FIELD(NotificationGroupItems),
             VM_FIELD(CurrentQualityLevel), VM_FIELD(CurrentActiveLevel), VM_FIELD(QualityMaxLevel),
             VM_COMMAND(OnApply), VM_COMMAND(OnChangeLanguageButtonClick),
             VM_COMMAND(OpenNotificationTab))

  // Whether a switch, the quality or a notification row differs from the values of the last
  // refresh or successful Apply (a different number of rows counts as a change).
  bool HasChanging() const;
  // Stores the notification groups and the quality at once, then sends the switches; the
  // "settings saved" notice follows the server's acceptance. A press while the switches are
  // being sent does nothing.
  void OnApply();
  // Opens the language popup at the stored locale.
  void OnChangeLanguageButtonClick();
  // Flips ShowNotificationTab.
  void OpenNotificationTab() { ShowNotificationTab.Set(!ShowNotificationTab.Value()); }

 protected:
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  std::vector<NotificationGroupItemViewModel::Params> GetNotificationGroups() const;
  bool ExistsEnabled() const;
  bool NeedClearLocalNotification(const IGameplayModelReadonly& gameplay) const;
  void SaveNotifications();
  void OnLanguagePicked(int32_t language);
  void OnQualityPushed(int32_t oldValue, int32_t newValue);

  Language _selected = Language::None;
  std::string _languageStr;
  bool _prevMusic = false;
  bool _prevSounds = false;
  bool _prevBlood = false;
  int32_t _prevGraphics = 0;
  std::vector<bool> _prevNotificationGroupItems;
  bool _applying = false;

  core::Dep<core::IGuardService<IGameplayModelReadonly>> _gameplay =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IRestartService> _restart = core::PullRequired<IRestartService>();
  core::Dep<core::IBlockUiService> _blockUi = core::PullRequired<core::IBlockUiService>();
  core::Dep<core::IGuardService<ILoginModelReadonly>> _login =
      core::PullRequired<core::IGuardService<ILoginModelReadonly>>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<ILocalNotificationService> _localNotifications =
      core::PullRequired<ILocalNotificationService>();
  core::Dep<IQualityService> _quality = core::PullRequired<IQualityService>();
  core::Dep<IGameNotificationService> _gameNotifications =
      core::PullRequired<IGameNotificationService>();
  core::Dep<IPushNotificationService> _pushNotifications =
      core::PullRequired<IPushNotificationService>();
};

}  // namespace game
