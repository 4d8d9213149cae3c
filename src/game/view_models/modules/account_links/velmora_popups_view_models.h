#pragma once

// The maker's-account popups: the sign-in links an existing maker's account (and offers a
// restart into the game account it is bound to), the sign-up makes a new one and links it. Both
// check the input before sending it; the link command's silent policy leaves every other
// failure quiet. The password goes out only as its digest, made by the command. Main thread.

#include <optional>
#include <string>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/string_property.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/restart_service.h"
#include "game/view_models/common/url_service.h"
#include "game/view_models/modules/account_links/navigation/velmora_sign_in_popup_navigation.h"
#include "game/view_models/modules/account_links/navigation/velmora_sign_up_popup_navigation.h"

namespace game {

class VelmoraSignInPopupViewModel final
    : public core::WindowSimpleViewModel<VelmoraSignInPopupNavigation> {
  using Base = core::WindowSimpleViewModel<VelmoraSignInPopupNavigation>;

 public:
  static constexpr std::string_view EmptyEmailKey =
      "l10n:velmora-sign-in-popup/warning-empty-email#label";
  static constexpr std::string_view InvalidEmailKey =
      "l10n:velmora-sign-in-popup/warning-invalid-email#label";
  static constexpr std::string_view EmptyPasswordKey =
      "l10n:velmora-sign-in-popup/warning-empty-password#label";
  static constexpr std::string_view ValidationFailedKey =
      "l10n:velmora-sign-in-popup/vmid-validation-failed#label";
  static constexpr std::string_view BoundToAnotherKey =
      "l10n:velmora-sign-in-popup/vmid-bound-to-another-account#label";
  static constexpr std::string_view RestorePasswordKey =
      "l10n:velmora-sign-in-popup/restore-password#url";

  core::StringProperty Email;
  core::StringProperty Password;
  core::StringProperty EmailWarning;
  core::StringProperty PasswordWarning;

  VIEW_MODEL(VelmoraSignInPopupViewModel, Base, VM_FIELD(Email), VM_FIELD(Password),
             VM_FIELD(EmailWarning), VM_FIELD(PasswordWarning), VM_COMMAND(SignIn),
             VM_COMMAND(SignUp), VM_COMMAND(RestorePassword))

  // Both fields are checked, so both warnings can show.
  bool ValidationPassed(const std::optional<std::string>& email,
                        const std::optional<std::string>& password);
  // Checks the fields and links the account; a press while a link runs does nothing.
  void SignIn();
  // Opens the sign-up popup; this one closes once that one is open.
  void SignUp();
  void RestorePassword();
  // Restarts into the game account bound to the typed maker's account.
  void Relogin();

 private:
  void OnSignInFailed(const std::exception_ptr& error);

  bool _sending = false;
  core::Dep<IUrlService> _url = core::PullRequired<IUrlService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<IRestartService> _restart = core::PullRequired<IRestartService>();
};

class VelmoraSignUpPopupViewModel final
    : public core::WindowSimpleViewModel<VelmoraSignUpPopupNavigation> {
  using Base = core::WindowSimpleViewModel<VelmoraSignUpPopupNavigation>;

 public:
  static constexpr std::string_view EmptyEmailKey =
      "l10n:velmora-sign-up-popup/warning-empty-email#label";
  static constexpr std::string_view InvalidEmailKey =
      "l10n:velmora-sign-up-popup/warning-invalid-email#label";
  static constexpr std::string_view EmptyPasswordKey =
      "l10n:velmora-sign-up-popup/warning-empty-password#label";
  static constexpr std::string_view NotConfirmedKey =
      "l10n:velmora-sign-up-popup/warning-password-not-confirmed#label";
  static constexpr std::string_view InvalidPasswordKey =
      "l10n:velmora-sign-up-popup/warning-invalid-password#label";
  static constexpr std::string_view EmailTakenKey =
      "l10n:velmora-sign-up-popup/email-is-taken#label";

  core::StringProperty Email;
  core::StringProperty Password;
  core::StringProperty ConfirmPassword;
  core::StringProperty Warning;

  VIEW_MODEL(VelmoraSignUpPopupViewModel, Base, VM_FIELD(Email), VM_FIELD(Password),
             VM_FIELD(ConfirmPassword), VM_FIELD(Warning), VM_COMMAND(SignUp))

  // The first failing check sets Warning.
  bool ValidationPassed(const std::optional<std::string>& email,
                        const std::optional<std::string>& password,
                        const std::optional<std::string>& confirmPassword);
  // Checks the fields and makes and links the account; a press while it runs does nothing.
  void SignUp();

 private:
  bool _sending = false;
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
