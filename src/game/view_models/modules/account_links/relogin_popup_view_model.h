#pragma once

// The relogin popup: the game account an outside identity (Facebook or Apple) is bound to, with
// a warning, and the restart into it. Opening it closes every other popup. Without the bound
// account's note its texts stay empty; the restart still works. Main thread.

#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/navigation/window_service.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/restart_service.h"
#include "game/models/login/social_platforms_service.h"
#include "game/view_models/modules/account_links/navigation/relogin_popup_navigation.h"

namespace game {

// The outside identity of a relogin.
enum class LoginTypeId : int32_t { Facebook = 0, Apple = 1 };

class ReloginPopupViewModel final : public core::WindowSimpleViewModel<ReloginPopupNavigation> {
  using Base = core::WindowSimpleViewModel<ReloginPopupNavigation>;

 public:
  static constexpr std::string_view LevelKey = "l10n:form-header/hero-name/level#label";
  static constexpr std::string_view FacebookTitleKey = "l10n:relogin-popup/facebook-login#title";
  static constexpr std::string_view AppleTitleKey = "l10n:relogin-popup/apple-login#title";
  static constexpr std::string_view FacebookDescriptionKey =
      "l10n:relogin-popup/facebook-login#description";
  static constexpr std::string_view AppleDescriptionKey =
      "l10n:relogin-popup/apple-login#description";
  static constexpr std::string_view FacebookWarningKey =
      "l10n:relogin-popup/facebook-login/warning#message";
  static constexpr std::string_view FacebookIosWarningKey =
      "l10n:relogin-popup/facebook-login/warning-ios#message";
  static constexpr std::string_view AppleWarningKey =
      "l10n:relogin-popup/apple-login/warning-ios#message";

  core::IntProperty AvatarId;
  core::IntProperty LoginType;
  core::StringProperty Title;
  core::StringProperty Description;
  core::StringProperty UserName;
  core::StringProperty UserLevel;
  core::StringProperty WarningMessage;

  VIEW_MODEL(ReloginPopupViewModel, Base, VM_FIELD(AvatarId), VM_FIELD(LoginType), VM_FIELD(Title),
             VM_FIELD(Description), VM_FIELD(UserName), VM_FIELD(UserLevel),
             VM_FIELD(WarningMessage), VM_COMMAND(ReloginWithFBAccount),
             VM_COMMAND(ReloginWithAppleAccount))

  // Both restart the game signed in with the navigation's login data.
  void ReloginWithFBAccount() { Relogin(); }
  void ReloginWithAppleAccount() { Relogin(); }

 protected:
  void OnEnabled() override;

 private:
  void Relogin();

  core::Dep<IRestartService> _restart = core::PullRequired<IRestartService>();
  core::Dep<core::IPopupService> _popups = core::PullRequired<core::IPopupService>();
  core::Dep<ISocialPlatformsService> _platforms = core::PullRequired<ISocialPlatformsService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
