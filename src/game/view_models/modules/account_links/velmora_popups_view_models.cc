/*
 * Takes each popup from a button press to its outcome. A press clears old warnings, checks the
 * typed text and, if it passes, builds a command whose callbacks hold the view model weakly, so a
 * popup destroyed during the request is not touched. _sending goes up just before Execute and
 * comes down in the finish callback, which bars a second press in between. Success closes the
 * popup; certain logic codes open an alert, and in the sign-in one of them can lead to a restart
 * with explicit credentials.
 */
#include "game/view_models/modules/account_links/velmora_popups_view_models.h"

#include <exception>
#include <memory>

#include "core/models/network/logic_exception.h"
#include "game/models/login/commands/connect_velmora_id_cmd.h"
#include "game/models/login/explicit_login_data.h"
#include "game/models/login/velmora_id_password.h"
#include "game/models/protocol/error_codes.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/modules/account_links/velmora_patterns.h"

namespace game {
namespace {

// The logic code of a failure; none for failures of other kinds.
std::optional<int32_t> LogicCodeOf(const std::exception_ptr& error) {
  // Rethrowing a null exception_ptr is undefined behaviour, so the empty case has to leave first.
  if (!error) return std::nullopt;
  try {
    std::rethrow_exception(error);
  } catch (const core::LogicException& logic) {
    return logic.Code();
  } catch (...) {
    return std::nullopt;
  }
}

// An absent code matches nothing, so failures of other kinds fall through the callers' branches.
bool IsCode(const std::optional<int32_t>& code, ErrorCodes expected) {
  return code && *code == static_cast<int32_t>(expected);
}

// Returned unopened, so that a caller can attach button handlers before Open.
std::shared_ptr<AlertPopupNavigation> Alert(std::string text, DialogButton buttons) {
  auto alert = std::make_shared<AlertPopupNavigation>();
  alert->Description = std::move(text);
  alert->Buttons = buttons;
  alert->IsCancellable = true;
  return alert;
}

}  // namespace

bool VelmoraSignInPopupViewModel::ValidationPassed(const std::optional<std::string>& email,
                                                   const std::optional<std::string>& password) {
  bool passed = true;
  if (!email || email->empty()) {
    EmailWarning.Set(_localization->Localize(EmptyEmailKey));
    passed = false;
  } else if (!MatchesVelmoraEmail(*email)) {
    // With "a@b" and no password, this warning (no dot after the "@") and the empty-password one
    // are both set.
    EmailWarning.Set(_localization->Localize(InvalidEmailKey));
    passed = false;
  }
  // Presence is the sole check here: the sign-up's length and character pattern is not applied, so
  // "abc" goes on to the command.
  if (!password || password->empty()) {
    PasswordWarning.Set(_localization->Localize(EmptyPasswordKey));
    passed = false;
  }
  return passed;
}

void VelmoraSignInPopupViewModel::SignIn() {
  if (_sending) return;
  // ValidationPassed sets warnings but never clears them, so the last attempt's texts must go
  // first.
  EmailWarning.Set(std::string());
  PasswordWarning.Set(std::string());
  if (!ValidationPassed(Email.Value(), Password.Value())) return;
  auto cmd = std::make_shared<ConnectVelmoraIdCmd>(Email.Value().value_or(""),
                                                   Password.Value().value_or(""), false);
  const auto weak = WeakFrom(this);
  cmd->IfOk([weak] {
    const auto self = weak.lock();
    if (self && self->Enabled() && self->Navigation()) self->Navigation()->Close();
  });
  cmd->IfError([weak](auto& done) {
    if (const auto self = weak.lock(); self && self->Enabled()) {
      self->OnSignInFailed(done.Exception());
    }
  });
  // Unlike the other callbacks this one does not ask for Enabled: a popup disabled meanwhile must
  // still be able to send later.
  cmd->IfFinished([weak] {
    if (const auto self = weak.lock()) self->_sending = false;
  });
  // Raised before Execute: if the command finished inside the call, a later write would leave the
  // flag stuck at true.
  _sending = true;
  cmd->Execute();
}

void VelmoraSignInPopupViewModel::OnSignInFailed(const std::exception_ptr& error) {
  const auto code = LogicCodeOf(error);
  if (IsCode(code, ErrorCodes::GlobalUserValidationFailed)) {
    Alert(_localization->Localize(ValidationFailedKey), DialogButton::Ok)->Open();
  } else if (IsCode(code, ErrorCodes::GlobalIdIsBoundToAnotherSocialId)) {
    auto alert =
        Alert(_localization->Localize(BoundToAnotherKey), DialogButton::Yes | DialogButton::No);
    alert->When(DialogButton::Yes, [weak = WeakFrom(this)] {
      // The player confirmed: the restart goes out even if the popup has closed meanwhile.
      if (const auto self = weak.lock()) self->Relogin();
    });
    alert->Open();
  }
}

// Uses the fields as they stand when the player confirms, and passes on the password's digest
// rather than its text.
void VelmoraSignInPopupViewModel::Relogin() {
  auto data = std::make_shared<ExplicitLoginData>();
  data->GlobalCredentials = GlobalAuthCredentials{
      Email.Value().value_or(""), VelmoraIdPasswordDigest(Password.Value().value_or(""))};
  _restart->RequestRestart(RestartParameters::WithExplicitLogin(std::move(data)));
}

void VelmoraSignInPopupViewModel::SignUp() {
  auto signUp = std::make_shared<VelmoraSignUpPopupNavigation>();
  // Closing waits for the open callback, so this popup stays until the other one has opened.
  signUp->IfOpen([weak = WeakFrom(this)](VelmoraSignUpPopupNavigation&) {
    const auto self = weak.lock();
    if (self && self->Navigation()) self->Navigation()->Close();
  });
  signUp->Open();
}

void VelmoraSignInPopupViewModel::RestorePassword() {
  _url->OpenUrl(_localization->Localize(RestorePasswordKey));
}

bool VelmoraSignUpPopupViewModel::ValidationPassed(
    const std::optional<std::string>& email, const std::optional<std::string>& password,
    const std::optional<std::string>& confirmPassword) {
  std::string_view failed;
  if (!email || email->empty()) {
    failed = EmptyEmailKey;
  } else if (!MatchesVelmoraEmail(*email)) {
    failed = InvalidEmailKey;
  } else if (!password || password->empty()) {
    // Comparing the optionals makes an absent confirmation differ from a typed password. This
    // comes before the pattern: "abc" with "abd" reports the mismatch, "abc" twice reports the
    // invalid password (3 characters, 6 needed).
    failed = EmptyPasswordKey;
  } else if (password != confirmPassword) {
    failed = NotConfirmedKey;
  } else if (!MatchesVelmoraPassword(*password)) {
    failed = InvalidPasswordKey;
  }
  if (failed.empty()) return true;
  Warning.Set(_localization->Localize(failed));
  return false;
}

void VelmoraSignUpPopupViewModel::SignUp() {
  if (_sending) return;
  Warning.Set(std::string());
  if (!ValidationPassed(Email.Value(), Password.Value(), ConfirmPassword.Value())) return;
  auto cmd = std::make_shared<RegisterVelmoraIdCmd>(Email.Value().value_or(""),
                                                    Password.Value().value_or(""));
  const auto weak = WeakFrom(this);
  cmd->IfOk([weak] {
    const auto self = weak.lock();
    if (self && self->Enabled() && self->Navigation()) self->Navigation()->Close();
  });
  cmd->IfError([weak](auto& done) {
    const auto self = weak.lock();
    if (!self || !self->Enabled()) return;
    // Other failures open no alert here; the popup stays with its fields, ready for another press.
    if (IsCode(LogicCodeOf(done.Exception()), ErrorCodes::EmailAlreadyInUse)) {
      Alert(self->_localization->Localize(EmailTakenKey), DialogButton::Ok)->Open();
    }
  });
  cmd->IfFinished([weak] {
    if (const auto self = weak.lock()) self->_sending = false;
  });
  _sending = true;
  cmd->Execute();
}

}  // namespace game
