#pragma once

// The Facebook row of the game settings tab: whether the plugin is there and logged in, whether
// the device user is linked to Facebook and under which name, and the link and log-out buttons.
// A link that finds the Facebook user bound to another account offers the relogin popup; the
// other refusals show an alert. Late answers find the row weakly. Main thread.

#include <optional>
#include <string>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/refreshable_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/login/facebook/commands/facebook_cmds.h"
#include "game/models/login/facebook/facebook_service.h"
#include "game/models/login/login_model.h"

namespace game {

class FacebookViewModel final : public core::RefreshableViewModel<ILoginModelReadonly> {
  using Base = core::RefreshableViewModel<ILoginModelReadonly>;

 public:
  static constexpr std::string_view AlertTitleKey = "l10n:relogin-popup/facebook-login#title";
  static constexpr std::string_view SuccessKey =
      "l10n:alert-popup/facebook-alert/success-connect#message";
  static constexpr std::string_view BoundToOtherKey =
      "l10n:alert-popup/facebook-alert/accountBoundToOtherFacebook#message";
  static constexpr std::string_view ConnectionFailKey =
      "l10n:alert-popup/facebook-alert/connectionFail#message";
  static constexpr std::string_view CanceledKey =
      "l10n:alert-popup/facebook-alert/requestCanceled#message";
  static constexpr std::string_view ConnectedKey =
      "l10n:settings-form/profile-tab/facebook-connected#label";

  core::BoolProperty IsFacebookAvailable;
  core::BoolProperty IsLoggedIn;
  core::BoolProperty Connected;
  core::StringProperty UserFacebookInfo;

  VIEW_MODEL(FacebookViewModel, Base, VM_FIELD(IsFacebookAvailable), VM_FIELD(IsLoggedIn),
             VM_FIELD(Connected), VM_FIELD(UserFacebookInfo), VM_COMMAND(LoginAndConnect),
             VM_COMMAND(LogOut))

  // The device user has Facebook credentials, and either Facebook is logged in as their user or
  // their user id is not empty.
  bool IsConnected() const;
  // Logs in to Facebook and links the device user; a press while a link runs does nothing.
  void LoginAndConnect();
  // Logs out of Facebook; the row shows it when the command ends, either way.
  void LogOut();

 protected:
  void Refresh(core::GuardRef<ILoginModelReadonly> guard) override;

 private:
  void ShowUserInfo();
  void OnLinked(LoginAndConnectFacebookResultType result);
  void OnLinkRefused(const LoginAndConnectFacebookCmdOut& out);
  void ShowAlert(std::string_view messageKey);

  bool _linking = false;
  core::Dep<IFacebookService> _facebook = core::PullRequired<IFacebookService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<core::IGuardService<ILoginModelReadonly>> _login =
      core::PullRequired<core::IGuardService<ILoginModelReadonly>>();
};

}  // namespace game
