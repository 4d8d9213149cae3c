#pragma once

// The offer inside an offer popup: one price button per option (a purchase closes the popup),
// the reward rows of its kind or, for a retention offer, its days, and the first option's
// discount.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/view_models/collection.h"
#include "game/view_models/modules/bank/offer_price_view_model.h"
#include "game/view_models/modules/bank/offer_view_model_base.h"
#include "game/view_models/modules/bank/retention_day_view_model.h"

namespace game {

class DetailedOfferViewModel final : public OfferViewModelBase {
 public:
  static constexpr int32_t MaxItemToShowScroll = 110;

  core::Collection<OfferPriceViewModel> Prices;
  core::Collection<BankItemViewModel> Items;
  core::Collection<RetentionDayViewModel> RetentionDays;
  core::BoolProperty ShowItemsScroll;
  core::StringProperty SingleItemDescription;
  core::StringProperty Discount;

  VIEW_MODEL(DetailedOfferViewModel, OfferViewModelBase, VM_FIELD(Prices), VM_FIELD(Items),
             VM_FIELD(RetentionDays), VM_FIELD(ShowItemsScroll), VM_FIELD(SingleItemDescription),
             VM_FIELD(Discount))

 protected:
  void SetRewardInfo(const OfferRewardInfo& info) override;
  void SetPriceInfo(const std::vector<std::shared_ptr<OfferPriceInfo>>& options) override;
};

}  // namespace game
