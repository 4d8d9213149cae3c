#pragma once

// Offers the missing amount of a purchase: the popup "MinibankPopup" on the alert-popups layer,
// with the amount asked for and the reason the bank reports. Before the store has delivered its
// prices, Open shows the store's alert instead of the popup.

#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/popup_navigation.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"

namespace game {

class MinibankPopupNavigation final : public core::PopupNavigation<MinibankPopupNavigation> {
 public:
  MinibankPopupNavigation(game::Resources resources, PurchaseReason reason)
      : PopupNavigation("MinibankPopup", core::LayerId::AlertPopups),
        Resources(resources),
        Reason(reason) {}

  // The store's alert when its prices are not loaded, else the popup; the caller is not told
  // which. Hides the window navigation's Open, so that every opener goes through the check.
  void Open();

  // The full price of the action; only its crystals count.
  game::Resources Resources;
  PurchaseReason Reason;
};

}  // namespace game
