/*
 * Maps an offer's reward type to its popup navigation and opens that, returning whether one
 * exists. The shared_ptr made here for the navigation is dropped once Open returns.
 */
#include "game/view_models/modules/bank/navigation/offer_popup_navigation.h"

namespace game {

bool OpenOfferPopup(OfferRewardType rewardType, core::ModelRef<game::Offer> offer,
                    std::optional<BankTab> tab, PurchaseReason reason) {
  switch (rewardType) {
    case OfferRewardType::Guaranteed:
      std::make_shared<GuaranteedOfferPopupNavigation>(std::move(offer), tab, reason)->Open();
      return true;
    case OfferRewardType::Gacha:
      std::make_shared<GachaOfferPopupNavigation>(std::move(offer), tab, reason)->Open();
      return true;
    case OfferRewardType::Progressive:
      std::make_shared<RetentionOfferPopupNavigation>(std::move(offer), tab, reason)->Open();
      return true;
    case OfferRewardType::Gacha1:
      std::make_shared<SingleGachaOfferPopupNavigation>(std::move(offer), tab, reason)->Open();
      return true;
    // Listed although it has no popup: without a default label, compilers can warn about an
    // unhandled type.
    case OfferRewardType::Status:
      break;
  }
  return false;
}

}  // namespace game
