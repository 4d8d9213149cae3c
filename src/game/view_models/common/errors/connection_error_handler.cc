/*
 * Sorts connection failures into an unreachable network, which gets its own popup, and the rest,
 * which get the error popup with texts chosen by source. The classifier decides both questions,
 * and failures it does not call connection errors are declined with false.
 */
#include "game/view_models/common/errors/connection_error_handler.h"

#include <memory>

#include "game/view_models/common/network_status_popup_navigation.h"

namespace game {

void ConnectionErrorHandler::GetServices(core::Services& services) {
  ErrorHandler::GetServices(services);
  services.PullRequired(_classifier);
}

bool ConnectionErrorHandler::Open(const core::ErrorSource& source,
                                  const core::ErrorHandlePolicy& handlePolicy,
                                  const std::exception_ptr& e) {
  if (!_classifier->IsConnectionError(e)) return false;
  // Tested before the error popup is built, so this case sends no "ErrorPopupOpen" event from
  // here.
  if (_classifier->IsNetworkUnreachableError(e)) {
    std::make_shared<NetworkStatusPopupNavigation>()->Open();
    return true;
  }
  auto popup = MakePopup(source, Localization->Localize(SourceKey("connection", source, "title")),
                         Localization->Localize(SourceKey("connection", source, "description")), e);
  popup->Buttons = GetButtons(DialogButton::Relogin) | DialogButton::Report;
  // Closing is allowed only when the policy requires a relogin and the source is Game or Billing;
  // Auth and AutoRefresh popups never get the close button.
  popup->HasCloseButton =
      handlePolicy.ReloginRequired() && (source.Type() == core::ErrorSourceType::Game ||
                                         source.Type() == core::ErrorSourceType::Billing);
  popup->IfClick(ClickActions(e, handlePolicy.ReloginRequired()))
      .Log(ErrorTypeLog::Connection, source.Source())
      .Open();
  return true;
}

}  // namespace game
