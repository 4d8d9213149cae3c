#pragma once

// The effect list popup "EffectListPopup" on the Popups layer: the effects that a status offer
// grants, with the power the hero holds of each.

#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/popup_navigation.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"

namespace game {

class EffectListPopupNavigation final : public core::PopupNavigation<EffectListPopupNavigation> {
 public:
  explicit EffectListPopupNavigation(game::OfferTypeId offerTypeId)
      : PopupNavigation("EffectListPopup", core::LayerId::Popups), OfferTypeId(offerTypeId) {}

  const game::OfferTypeId OfferTypeId;
};

}  // namespace game
