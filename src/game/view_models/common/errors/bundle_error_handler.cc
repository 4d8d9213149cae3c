/*
 * Shows a popup for a failed bundle download and declines other exceptions by returning false.
 */
#include "game/view_models/common/errors/bundle_error_handler.h"

#include "base/exceptions.h"
#include "game/view_models/common/download_bundle_exception.h"

namespace game {

bool BundleErrorHandler::Open(const core::ErrorSource& source,
                              const core::ErrorHandlePolicy& handlePolicy,
                              const std::exception_ptr& e) {
  const auto* bundle = base::ExceptionAs<DownloadBundleException>(e);
  if (!bundle) return false;
  auto popup =
      MakePopup(source, Localization->Localize("l10n:internal/error/bundle/download#title"),
                Localization->Localize("l10n:internal/error/bundle/required#description"), e);
  // Replaces the details set by MakePopup, which come from the innermost exception, with the
  // download failure's own message.
  popup->ErrorInfo = bundle->Message();
  // Report is added after GetButtons so that it survives a forced relogin: normally 32 + 128 +
  // 4096, otherwise 32 + 4096.
  popup->Buttons = GetButtons(DialogButton::Relogin | DialogButton::Support) | DialogButton::Report;
  popup->HasCloseButton = false;
  popup->IfClick(ClickActions(e, handlePolicy.ReloginRequired()))
      .Log(ErrorTypeLog::Bundle, 0)
      .Open();
  return true;
}

}  // namespace game
