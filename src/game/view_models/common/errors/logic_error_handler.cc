/*
 * Turns a rule violation into what its record asks for. The records are loaded once per
 * initialisation into a map keyed by error code, and Open looks the failure's code up there,
 * localizes the text and picks the form and the buttons. Failures without a record are left to the
 * next handler.
 */
#include "game/view_models/common/errors/logic_error_handler.h"

#include <memory>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/protocol/error_codes.h"
#include "game/view_models/common/errors/code_descriptions.h"
#include "game/view_models/common/top_game_notification.h"
#include "logging/log_manager.h"

namespace game {

void LogicErrorHandler::GetServices(core::Services& services) {
  ErrorHandler::GetServices(services);
  services.PullRequired(_textResources);
  services.PullRequired(_notifications);
}

base::Task LogicErrorHandler::OnInitialize() {
  static logging::ILog& log = logging::LogManager::GetLogger("LogicErrorHandler");
  // Open only reads this map, so it has to be filled before the first failure is offered; until
  // then every code counts as having no record.
  _codes = LoadCodeDescriptions<CodeDescription>(*_textResources, "ErrorCodes", log);
  return ErrorHandler::OnInitialize();
}

bool LogicErrorHandler::Open(const core::ErrorSource& source,
                             const core::ErrorHandlePolicy& handlePolicy,
                             const std::exception_ptr& e) {
  const auto* logic = base::ExceptionAs<core::LogicException>(e);
  if (!logic) return false;
  auto record = _codes.find(logic->Code());
  // False passes the failure on, and with this handler last in the service's list that means the
  // fallback popup.
  if (record == _codes.end()) return false;
  const CodeDescription& description = record->second;
  const std::string message = Localization->Localize(description.LocalizationKey);
  // Either side can demand the new sign-in: a record without the flag still leads to relogin when
  // the policy requires it.
  const bool relogin = description.ReloginRequired || handlePolicy.ReloginRequired();

  std::shared_ptr<ErrorPopupNavigation> popup;
  if (source.Type() != core::ErrorSourceType::Auth) {
    // True although nothing is shown: false would let the fallback open a popup for a failure
    // meant to stay hidden.
    if (description.Mode == ShowMode::NotShow) return true;
    if (description.Mode == ShowMode::Notification) {
      _notifications->Enqueue(std::make_shared<const TopGameNotification>(message));
      return true;
    }
    popup = MakePopup(source, Localization->Localize("l10n:internal/error/logic/game#title"),
                      message.empty() ? logic->Message() : message, e);
    DialogButton buttons = DialogButton::Report;
    if (relogin) buttons = buttons | DialogButton::Relogin;
    if (logic->Code() == static_cast<int32_t>(ErrorCodes::AnotherUserSessionIsActive)) {
      buttons = buttons | DialogButton::Support;
    }
    popup->Buttons = buttons;
    // When a relogin is required the popup cannot be closed past it: the buttons are then Report
    // and Relogin with no close button, otherwise Report with a close button.
    popup->HasCloseButton = !relogin;
  } else {
    popup =
        MakePopup(source, Localization->Localize("l10n:internal/error/logic/auth#title"),
                  Localization->Localize("l10n:internal/error/logic/auth/pre-description#label") +
                      "\n" + message,
                  e);
    popup->Buttons = DialogButton::Relogin | DialogButton::Support | DialogButton::Report;
    popup->HasCloseButton = false;
  }
  popup->IfClick(ClickActions(e, relogin)).Log(ErrorTypeLog::LogicError, logic->Code()).Open();
  return true;
}

}  // namespace game
