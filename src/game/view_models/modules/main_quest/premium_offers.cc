/*
 * Answers the premium screens' questions by combining the player's purchased offers with the
 * static offer data. HeldPremium and IsOfferActive both scan the bank storage through
 * FirstPurchased; PremiumUpgradeTo looks up the held offer's static type, and PremiumPriceId
 * builds on that upgrade. No state is kept, so each call reads the model again.
 */
#include "game/view_models/modules/main_quest/premium_offers.h"

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

std::shared_ptr<const OfferType> StaticOffer(const IStaticDataService& statics, OfferTypeId id) {
  const auto data = statics.Data();
  return data && data->Offers ? data->Offers->One(id) : nullptr;
}

// The storage's order decides: with two matching offers the earlier one is returned. Null entries
// are skipped, and a missing user or storage gives null.
template <class TPredicate>
std::shared_ptr<PurchasedOffer> FirstPurchased(const IGameplayModelReadonly& model,
                                               TPredicate predicate) {
  const SpBankStorageWrapper* bank = model.HasUser() ? model.User().BankStorage() : nullptr;
  if (!bank) return nullptr;
  for (const auto& offer : bank->PurchasedOffers()) {
    if (offer && predicate(offer->TypeId)) return offer;
  }
  return nullptr;
}

}  // namespace

bool IsPremiumOffer(OfferTypeId id) {
  return id == OfferTypeId::Premium7D || id == OfferTypeId::Premium30D ||
         id == OfferTypeId::Ultra30D;
}

std::shared_ptr<PurchasedOffer> HeldPremium(const IGameplayModelReadonly& model) {
  return FirstPurchased(model, &IsPremiumOffer);
}

// Being in the purchased list is the whole test; no time is read here.
bool IsOfferActive(const IGameplayModelReadonly& model, OfferTypeId id) {
  return FirstPurchased(model, [id](OfferTypeId type) { return type == id; }) != nullptr;
}

std::shared_ptr<OfferUpgrade> PremiumUpgradeTo(const IGameplayModelReadonly& model,
                                               const IStaticDataService& statics, OfferTypeId to) {
  const auto held = HeldPremium(model);
  // The upgrades belong to the type already held, not to `to`.
  const auto type = held ? StaticOffer(statics, held->TypeId) : nullptr;
  if (!type || !type->Upgrades) return nullptr;
  for (const auto& upgrade : *type->Upgrades) {
    if (upgrade && upgrade->TypeId == to) return upgrade;
  }
  return nullptr;
}

std::optional<int32_t> PremiumPriceId(const IGameplayModelReadonly& model,
                                      const IStaticDataService& statics, OfferTypeId to) {
  const auto upgrade = PremiumUpgradeTo(model, statics, to);
  // Each link may be missing, and any gap falls through to the regular price. The last test is for
  // presence, so a price id of 0 would still count.
  if (upgrade && upgrade->Price && upgrade->Price->Price && upgrade->Price->Price->PriceId) {
    return upgrade->Price->Price->PriceId;
  }
  const auto type = StaticOffer(statics, to);
  if (!type || !type->PriceInfos || type->PriceInfos->empty()) return std::nullopt;
  // Only the first price info is considered; if it has no price, the later ones are not tried.
  const auto& first = type->PriceInfos->front();
  return first && first->Price ? first->Price->PriceId : std::nullopt;
}

// Any other id, premium or not, comes back unchanged.
OfferTypeId StandardOfferOf(OfferTypeId id) {
  return id == OfferTypeId::Ultra30D ? OfferTypeId::Premium30D : id;
}

}  // namespace game
