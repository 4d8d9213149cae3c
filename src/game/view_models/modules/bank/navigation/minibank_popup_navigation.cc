/*
 * Opens the popup only when StoreNotInitialized has shown no alert in its place.
 */
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"

#include "game/view_models/modules/bank/navigation/store_not_initialized.h"

namespace game {

void MinibankPopupNavigation::Open() {
  if (StoreNotInitialized::TryShowAlert()) return;
  PopupNavigation::Open();
}

}  // namespace game
