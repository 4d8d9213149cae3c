/*
 * Checks whether the payment service has loaded and, if not, can show an alert with relogin and
 * support buttons. The static calls each make a temporary object for one check.
 */
#include "game/view_models/modules/bank/navigation/store_not_initialized.h"

#include <memory>
#include <string>

#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/modules/support/navigation/support_form_navigation.h"

namespace game {

bool StoreNotInitialized::TryShowAlert() { return StoreNotInitialized().TryShow(); }

bool StoreNotInitialized::IsStoreAvailable() { return StoreNotInitialized().IsStoreLoaded(); }

bool StoreNotInitialized::IsStoreLoaded() const { return _paymentService->IsLoaded(); }

// Returns true when the alert was opened, which tells the caller not to open its own window.
bool StoreNotInitialized::TryShow() {
  if (IsStoreLoaded()) return false;
  auto alert = std::make_shared<AlertPopupNavigation>();
  alert->Description = _localization->Localize(LKey);
  alert->Buttons = DialogButton::Relogin | DialogButton::Support;
  // The handler outlives the temporary made by TryShowAlert, so it captures the restart service
  // instead of this.
  alert->IfClick([restart = _restartService.Get()](AlertPopupNavigation&, DialogButton pressed) {
    if (pressed == DialogButton::Support) {
      std::make_shared<SupportFormNavigation>()->Open();
    } else if (pressed == DialogButton::Relogin) {
      restart->RequestRestart(RestartParameters::Default());
    }
  });
  alert->Open();
  return true;
}

}  // namespace game
