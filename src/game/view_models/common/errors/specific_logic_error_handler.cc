/*
 * Answers two error codes with alerts of their own and leaves every other failure to the next
 * handler. The alerts outlive the call to Open, so their callbacks hold only a weak pointer to the
 * handler and do nothing once it is gone. The switch to the bound account runs in a fixed order:
 * build the login from the platform's credentials, log off, then request the restart with that
 * login.
 */
#include "game/view_models/common/errors/specific_logic_error_handler.h"

#include <memory>
#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/login/commands/logoff_cmd.h"
#include "game/models/login/explicit_login_data.h"
#include "game/models/protocol/error_codes.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "logging/boundary.h"
#include "logging/log_manager.h"

namespace game {

namespace {

logging::ILog& SpecificLogicErrorHandlerLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SpecificLogicErrorHandler");
  return log;
}

void RunLogoffCmd(std::function<void()> ifOk) {
  auto cmd = std::make_shared<LogoffCmd>();
  // Set before Execute, so the callback is already in place however soon the command finishes.
  cmd->IfOk(std::move(ifOk));
  cmd->Execute();
}

}  // namespace

// An empty std::function throws when called, so the default replaces it here and later calls need
// no check.
SpecificLogicErrorHandler::SpecificLogicErrorHandler(LogoffRunner logoff)
    : _logoff(logoff ? std::move(logoff) : LogoffRunner(RunLogoffCmd)) {}

// Needs the handler to be owned by a shared_ptr, as it is when the error service creates it with
// make_shared; one built on the stack cannot give a weak pointer to itself.
std::weak_ptr<SpecificLogicErrorHandler> SpecificLogicErrorHandler::WeakSelf() {
  return std::static_pointer_cast<SpecificLogicErrorHandler>(shared_from_this());
}

void SpecificLogicErrorHandler::GetServices(core::Services& services) {
  ErrorHandler::GetServices(services);
  services.PullRequired(_urls);
  services.PullRequired(_socialPlatforms);
}

// Neither the source nor the policy matters here: these two codes get the same alert wherever they
// arise.
bool SpecificLogicErrorHandler::Open(const core::ErrorSource& /*source*/,
                                     const core::ErrorHandlePolicy& /*handlePolicy*/,
                                     const std::exception_ptr& e) {
  const auto* logic = base::ExceptionAs<core::LogicException>(e);
  if (!logic) return false;
  if (logic->Code() == static_cast<int32_t>(ErrorCodes::InvalidClientVersionCode)) {
    OpenInvalidClientVersion();
    return true;
  }
  if (logic->Code() == static_cast<int32_t>(ErrorCodes::PlayerIdIsBoundToAnotherUser)) {
    OpenBoundToAnotherUser();
    return true;
  }
  return false;
}

void SpecificLogicErrorHandler::OpenInvalidClientVersion() {
  std::weak_ptr<SpecificLogicErrorHandler> weak = WeakSelf();
  auto alert = std::make_shared<AlertPopupNavigation>();
  alert->Title =
      Localization->Localize("l10n:internal/error/specific-logic/invalid-client-version#title");
  alert->Description = Localization->Localize(
      "l10n:internal/error/specific-logic/invalid-client-version#description");
  alert->Buttons = DialogButton::Download;
  alert->IgnoreCloseOnClickDialogButton = DialogButton::Download;
  // With Download as the only button and cancelling turned off, the alert offers no way on but the
  // update.
  alert->IsCancellable = false;
  alert->When(DialogButton::Download, [weak] {
    if (auto self = weak.lock()) {
      self->OpenUpdateUrl();
    }
  });
  alert->Open();
}

void SpecificLogicErrorHandler::OpenBoundToAnotherUser() {
  std::weak_ptr<SpecificLogicErrorHandler> weak = WeakSelf();
  auto alert = std::make_shared<AlertPopupNavigation>();
  alert->Description = Localization->Localize(
      "l10n:alert-popup/error/specific-logic/playerid-bound-to-another-user#message");
  alert->Buttons = DialogButton::Yes | DialogButton::No;
  alert->IsCancellable = false;
  // One callback serves both answers; any button value other than Yes or No changes nothing.
  alert->IfClick([weak](AlertPopupNavigation&, DialogButton pressed) {
    auto self = weak.lock();
    if (!self) return;
    if (pressed == DialogButton::Yes) self->SwitchToBoundAccount();
    if (pressed == DialogButton::No) self->LogoutPlatform();
  });
  alert->Open();
}

void SpecificLogicErrorHandler::OpenUpdateUrl() {
  // Without build settings there is no address, so the click ends in a log line and opens nothing.
  auto build = ClientSettings->Get<core::BuildSettings>();
  if (!build) {
    SpecificLogicErrorHandlerLog().Error("No update address to open");
    return;
  }
  _urls->OpenUrl(build->UpdateUrl);
}

// The forced login holds the platform's tokens: it goes to the restart only, never to a log.
void SpecificLogicErrorHandler::SwitchToBoundAccount() {
  std::shared_ptr<const ExplicitLoginData> login;
  // Comes before the logoff on purpose: if no login can be built, the method returns and the
  // player stays in the current account.
  if (!logging::CatchAndLog(
          SpecificLogicErrorHandlerLog(),
          [&] {
            login =
                ExplicitLoginData::FromSocialPlatformsCredential(_socialPlatforms->Credentials());
          },
          "No platform credentials to sign in with")) {
    return;
  }
  std::weak_ptr<SpecificLogicErrorHandler> weak = WeakSelf();
  logging::CatchAndLog(
      SpecificLogicErrorHandlerLog(),
      [&] {
        // The callback owns the login through its shared pointer, so the login outlives this
        // method until the logoff has succeeded. If the logoff fails, no restart is requested.
        _logoff([weak, login = std::move(login)] {
          if (auto self = weak.lock()) {
            self->RestartService->RequestRestart(RestartParameters::WithExplicitLogin(login));
          }
        });
      },
      "Logoff could not start");
}

void SpecificLogicErrorHandler::LogoutPlatform() {
  if (_socialPlatforms->IsLoggedIn()) _socialPlatforms->Logout();
}

}  // namespace game
