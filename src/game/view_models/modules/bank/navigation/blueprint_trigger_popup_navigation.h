#pragma once

// A triggered offer of a blueprint: the popup "BlueprintOfferPopup" on the Popups layer for the
// offer's type.

#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/popup_navigation.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"

namespace game {

class BlueprintTriggerPopupNavigation final
    : public core::PopupNavigation<BlueprintTriggerPopupNavigation> {
 public:
  explicit BlueprintTriggerPopupNavigation(OfferTypeId offerType)
      : PopupNavigation("BlueprintOfferPopup", core::LayerId::Popups), OfferType(offerType) {}

  const OfferTypeId OfferType;
};

}  // namespace game
