#pragma once

// The premium cards' popups on the Popups layer: "PremiumEffectsPopup", every effect of a premium
// offer with, for a card shown by a trigger, its purchase; and "PremiumUpgradePopup", the time
// left on the held premium and the upgrade that its handler runs.

#include <functional>
#include <optional>
#include <utility>

#include "core/view_models/navigation/popup_navigation.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"

namespace game {

class PremiumEffectsPopupNavigation final
    : public core::PopupNavigation<PremiumEffectsPopupNavigation> {
 public:
  PremiumEffectsPopupNavigation(OfferTypeId effectsOfferId,
                                std::optional<OfferTypeId> purchasedOfferId)
      : PopupNavigation("PremiumEffectsPopup"),
        EffectsOfferId(effectsOfferId),
        PurchasedOfferId(purchasedOfferId) {}

  // The offer whose effects are listed.
  OfferTypeId EffectsOfferId;
  // The offer the popup may buy; none when it only shows effects.
  std::optional<OfferTypeId> PurchasedOfferId;
};

class PremiumUpgradePopupNavigation final
    : public core::PopupNavigation<PremiumUpgradePopupNavigation> {
 public:
  PremiumUpgradePopupNavigation(OfferTypeId current, OfferTypeId next,
                                std::function<void()> upgradeHandler)
      : PopupNavigation("PremiumUpgradePopup"),
        Current(current),
        Next(next),
        UpgradeHandler(std::move(upgradeHandler)) {}

  OfferTypeId Current;  // the premium held
  OfferTypeId Next;     // the premium upgraded to
  // The upgrade's purchase; it holds its card weakly.
  std::function<void()> UpgradeHandler;
};

}  // namespace game
