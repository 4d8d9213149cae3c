#pragma once

// The popups of one bank offer, one window per reward type of the offer on the Popups layer:
// each carries the offer (a model reference, followed only under a guard), the bank tab it was
// opened from, if any, and the purchase reason.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/models/guards/model_ref.h"
#include "core/view_models/navigation/popup_navigation.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"

namespace game {

template <class TNavigation>
class OfferPopupNavigation : public core::PopupNavigation<TNavigation> {
 public:
  const core::ModelRef<game::Offer> Offer;
  const std::optional<BankTab> Tab;
  const PurchaseReason Reason;

 protected:
  OfferPopupNavigation(std::string name, core::ModelRef<game::Offer> offer,
                       std::optional<BankTab> tab, PurchaseReason reason)
      : core::PopupNavigation<TNavigation>(std::move(name)),
        Offer(std::move(offer)),
        Tab(tab),
        Reason(reason) {}
};

class GuaranteedOfferPopupNavigation final
    : public OfferPopupNavigation<GuaranteedOfferPopupNavigation> {
 public:
  GuaranteedOfferPopupNavigation(core::ModelRef<game::Offer> offer, std::optional<BankTab> tab,
                                 PurchaseReason reason)
      : OfferPopupNavigation("GuaranteedOfferPopup", std::move(offer), tab, reason) {}
};

class GachaOfferPopupNavigation final : public OfferPopupNavigation<GachaOfferPopupNavigation> {
 public:
  GachaOfferPopupNavigation(core::ModelRef<game::Offer> offer, std::optional<BankTab> tab,
                            PurchaseReason reason)
      : OfferPopupNavigation("GachaOfferPopup", std::move(offer), tab, reason) {}
};

class RetentionOfferPopupNavigation final
    : public OfferPopupNavigation<RetentionOfferPopupNavigation> {
 public:
  RetentionOfferPopupNavigation(core::ModelRef<game::Offer> offer, std::optional<BankTab> tab,
                                PurchaseReason reason)
      : OfferPopupNavigation("RetentionOfferPopup", std::move(offer), tab, reason) {}
};

class SingleGachaOfferPopupNavigation final
    : public OfferPopupNavigation<SingleGachaOfferPopupNavigation> {
 public:
  SingleGachaOfferPopupNavigation(core::ModelRef<game::Offer> offer, std::optional<BankTab> tab,
                                  PurchaseReason reason)
      : OfferPopupNavigation("SingleGachaOfferPopup", std::move(offer), tab, reason) {}
};

// Opens the popup of the reward type with the offer: Guaranteed, Gacha, Progressive (the
// retention popup) and Gacha1 (the single gacha popup). Any other type has no popup: false.
bool OpenOfferPopup(OfferRewardType rewardType, core::ModelRef<game::Offer> offer,
                    std::optional<BankTab> tab, PurchaseReason reason);

}  // namespace game
