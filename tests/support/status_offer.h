#pragma once

// A status offer for the premium screens' tests: its static row added to the data, and a bought
// one waiting in the bank storage (under the caller's edit of the model).

#include <memory>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game::test {

// The row of a status offer of `type`, without effects, added to `data` in place of a row of that
// type the data holds (the served data's premiums); returned to be filled.
inline std::shared_ptr<OfferType> AddStatusOfferType(StaticData& data, OfferTypeId type) {
  auto row = std::make_shared<OfferType>();
  row->Id = type;
  row->RewardInfo = std::make_shared<OfferRewardInfo>();
  row->RewardInfo->Status = std::make_shared<StatusPrize>();
  if (!data.Offers) data.Offers.emplace();
  if (!data.Offers->All) data.Offers->All.emplace();
  auto& all = *data.Offers->All;
  std::erase_if(
      all, [type](const std::shared_ptr<OfferType>& held) { return held && held->Id == type; });
  all.push_back(row);
  return row;
}

// A bought status offer of `type` waiting in the bank storage.
inline void PutBoughtStatusOffer(CompositeModel& model, OfferTypeId type) {
  auto offer = std::make_shared<PurchasedOffer>();
  offer->Id = 1;
  offer->TypeId = type;
  offer->RewardType = OfferRewardType::Status;
  auto* bank = model.User().BankStorage()->Bank();
  if (!bank->PurchasedOffers) bank->PurchasedOffers.emplace();
  bank->PurchasedOffers->push_back(offer);
}

}  // namespace game::test
