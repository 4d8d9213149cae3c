/*
 * Turns a billing failure into a popup whose text and buttons come from a table keyed by error
 * code. The table is loaded once at initialisation, and Open then only reads it. Open returns
 * false for a failure it does not take, and true once it is dealt with, shown or not.
 */
#include "game/view_models/common/errors/billing_error_handler.h"

#include "base/exceptions.h"
#include "game/models/gameplay/modules/transactions/billing_exception.h"
#include "game/view_models/common/errors/code_descriptions.h"
#include "logging/log_manager.h"

namespace game {

void BillingErrorHandler::GetServices(core::Services& services) {
  ErrorHandler::GetServices(services);
  services.PullRequired(_textResources);
}

base::Task BillingErrorHandler::OnInitialize() {
  static logging::ILog& log = logging::LogManager::GetLogger("BillingErrorHandler");
  // Needs the text resources pulled in GetServices. If the resource is missing or unreadable the
  // table is empty, and Open then declines all billing failures.
  _codes = LoadCodeDescriptions<CodeDescription>(*_textResources, "PaymentsErrorCodes", log);
  return ErrorHandler::OnInitialize();
}

bool BillingErrorHandler::Open(const core::ErrorSource& source,
                               const core::ErrorHandlePolicy& handlePolicy,
                               const std::exception_ptr& e) {
  const auto* billing = base::ExceptionAs<BillingException>(e);
  if (!billing) return false;
  auto record = _codes.find(billing->Code());
  if (record == _codes.end()) return false;
  const CodeDescription& description = record->second;
  // A record with Show off counts as handled: true is returned with no popup and no analytics
  // event.
  if (!description.Show) return true;

  const std::string message = Localization->Localize(description.LocalizationKey);
  // An empty localised text falls back to the exception's own message.
  auto popup = MakePopup(source, Localization->Localize("l10n:internal/error/billing/error#title"),
                         message.empty() ? billing->Message() : message, e);
  // Report is always offered and the record adds the rest: with Support and Relogin set, 4096 +
  // 128 + 32 = 4256. GetButtons is not consulted here.
  DialogButton buttons = DialogButton::Report;
  if (description.Support) buttons = buttons | DialogButton::Support;
  if (description.Relogin) buttons = buttons | DialogButton::Relogin;
  popup->Buttons = buttons;
  popup->HasCloseButton = true;
  // The last argument opens the support form without support authorization, unlike the default of
  // ClickActions.
  popup->IfClick(ClickActions(e, handlePolicy.ReloginRequired(), false))
      .Log(ErrorTypeLog::Billing, billing->Code())
      .Open();
  return true;
}

}  // namespace game
