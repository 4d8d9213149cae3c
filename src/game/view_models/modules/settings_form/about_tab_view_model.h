#pragma once

// The Info tab of the settings form: the client version, the account's identifiers line and the
// buttons of the game's outside pages, whose addresses the localization tables give per
// language. Main thread.

#include <string>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/models/ui/block_ui_service.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/support/support_service.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/login/login_model.h"
#include "game/view_models/common/url_service.h"
#include "plugins/device/device_service.h"

namespace game {

class AboutTabViewModel final : public core::RootSimpleViewModel {
 public:
  static constexpr std::string_view DevBlogKey = "l10n:settings-form/about-tab/dev-blog#url";
  static constexpr std::string_view LicensePageKey = "l10n:settings-form/about-tab/licenses#url";
  static constexpr std::string_view TermsPageKey = "l10n:settings-form/about-tab/terms#url";
  static constexpr std::string_view PrivacyPolicePageKey =
      "l10n:settings-form/about-tab/privacy-policy#url";
  static constexpr std::string_view DiscordKey = "l10n:settings-form/about-tab/discord#url";
  static constexpr std::string_view FaqKey = "l10n:settings-form/about-tab/faq#url";

  core::StringProperty UserDebugInfo;
  core::StringProperty ClientVersionInfo;

  VIEW_MODEL(AboutTabViewModel, core::RootSimpleViewModel, VM_FIELD(UserDebugInfo),
             VM_FIELD(ClientVersionInfo), VM_COMMAND(OnDevBlogClick), VM_COMMAND(OnLicensesClick),
             VM_COMMAND(OnTermsClick), VM_COMMAND(OnPrivacyPoliticsClick),
             VM_COMMAND(OnDiscordClick), VM_COMMAND(OnFAQClick), VM_COMMAND(OnSupportClick))

  // Each opens the localized address of its page.
  void OnDevBlogClick() { OpenPage(DevBlogKey); }
  void OnLicensesClick() { OpenPage(LicensePageKey); }
  void OnTermsClick() { OpenPage(TermsPageKey); }
  void OnPrivacyPoliticsClick() { OpenPage(PrivacyPolicePageKey); }
  void OnDiscordClick() { OpenPage(DiscordKey); }
  void OnFAQClick() { OpenPage(FaqKey); }
  // With the help desk: the UI blocked, the support form opened once the help desk is prepared,
  // then the tickets refreshed; the block is lifted at every end of the attempt (opened, not
  // opened, or the request gone without opening), and a press while one runs does nothing.
  // Without it: the support popup.
  void OnSupportClick();

 protected:
  void OnEnabled() override;

 private:
  // "[UserId = {0}] [SocialId = {1}] [c{2} : s{3}]"; a piece that is missing (no player, no
  // current cluster, no device user, no sign-in record) prints as nothing.
  std::string GetUserInfo();
  void OpenPage(std::string_view key);

  core::Dep<IUrlService> _url = core::PullRequired<IUrlService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _gameplay =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::IGuardService<ILoginModelReadonly>> _login =
      core::PullRequired<core::IGuardService<ILoginModelReadonly>>();
  core::Dep<plugins::IDeviceService> _device = core::PullRequired<plugins::IDeviceService>();
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
  core::Dep<ISupportService> _support = core::PullRequired<ISupportService>();
  core::Dep<core::IBlockUiService> _blockUi = core::PullRequired<core::IBlockUiService>();
  bool _supportOpening = false;
};

}  // namespace game
