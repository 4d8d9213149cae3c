/*
 * Recognises a server failure by its HTTP status alone and shows a popup whose texts are chosen by
 * the failure's source. The source also decides whether the popup can be closed and whether it
 * carries the community button.
 */
#include "game/view_models/common/errors/server_error_handler.h"

namespace game {

bool ServerErrorHandler::Open(const core::ErrorSource& source,
                              const core::ErrorHandlePolicy& handlePolicy,
                              const std::exception_ptr& e) {
  if (!IsHttpStatus(e, 500) && !IsHttpStatus(e, 404) && !IsHttpStatus(e, 503)) return false;
  auto popup = MakePopup(source, Localization->Localize(SourceKey("server", source, "title")),
                         Localization->Localize(SourceKey("server", source, "description")), e);
  popup->Buttons = GetButtons(DialogButton::Relogin) | DialogButton::Report;
  popup->ShowCommunityButton = source.Type() != core::ErrorSourceType::AutoRefresh;
  // A Game failure with status 500 can be closed, the same failure with 503 cannot, and an
  // AutoRefresh failure never can.
  popup->HasCloseButton = (source.Type() == core::ErrorSourceType::Game ||
                           source.Type() == core::ErrorSourceType::Billing) &&
                          !IsHttpStatus(e, 503);
  popup->IfClick(ClickActions(e, handlePolicy.ReloginRequired()))
      .Log(ErrorTypeLog::Server, source.Source())
      .Open();
  return true;
}

}  // namespace game
