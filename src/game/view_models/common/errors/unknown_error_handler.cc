/*
 * Shows the popup for a failure no other handler recognised. It inspects nothing before accepting,
 * so it must be asked last: placed earlier in a chain, it would keep the later handlers from being
 * reached.
 */
#include "game/view_models/common/errors/unknown_error_handler.h"

#include "core/models/network/exception_text.h"

namespace game {

bool UnknownErrorHandler::Open(const core::ErrorSource& source,
                               const core::ErrorHandlePolicy& handlePolicy,
                               const std::exception_ptr& e) {
  auto popup = MakePopup(source, Localization->Localize(SourceKey("unknown", source, "title")),
                         Localization->Localize(SourceKey("unknown", source, "description")), e);
  popup->Buttons = GetButtons(DialogButton::Relogin | DialogButton::Support) | DialogButton::Report;
  // A failed sign-in leaves only the buttons; failures from other sources can be closed.
  popup->HasCloseButton = source.Type() != core::ErrorSourceType::Auth;
  popup->IfClick(ClickActions(e, handlePolicy.ReloginRequired()))
      .Log(ErrorTypeLog::Unknown, core::ExceptionTypeName(e, false), source.Source())
      .Open();
  return true;
}

}  // namespace game
