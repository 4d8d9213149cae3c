#pragma once

// The premium offers as the premium screens read them: the 7-day and 30-day standard premiums and
// the 30-day ultra premium, the premium the player holds (the first purchased premium offer of
// the bank storage), and the upgrade of the held premium into another premium.

#include <memory>
#include <optional>

#include "game/models/gameplay/modules/offers/offer_type_id.h"

namespace game {

class IGameplayModelReadonly;
class IStaticDataService;
struct OfferType;
struct OfferUpgrade;
struct PurchasedOffer;

bool IsPremiumOffer(OfferTypeId id);

// The first purchased premium offer; null when none is held.
std::shared_ptr<PurchasedOffer> HeldPremium(const IGameplayModelReadonly& model);
// Some purchased offer of the type is held.
bool IsOfferActive(const IGameplayModelReadonly& model, OfferTypeId id);
// The first upgrade of the held premium's static type into `to`; null without a held premium, an
// upgrade list or such an entry.
std::shared_ptr<OfferUpgrade> PremiumUpgradeTo(const IGameplayModelReadonly& model,
                                               const IStaticDataService& statics, OfferTypeId to);
// The store price id of a purchase of `to`: the upgrade's price when there is an upgrade with a
// price, else the first price info of its static type; none without either.
std::optional<int32_t> PremiumPriceId(const IGameplayModelReadonly& model,
                                      const IStaticDataService& statics, OfferTypeId to);
// The offer whose effects a premium card lists: the 30-day standard premium for the ultra one.
OfferTypeId StandardOfferOf(OfferTypeId id);

}  // namespace game
