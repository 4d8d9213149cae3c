/*
 * Fills the popup's price buttons and its reward part from an offer's options and reward info. The
 * reward kind held in TypeId decides whether goods rows or retention days are built, so TypeId
 * must be current before SetRewardInfo runs.
 */
#include "game/view_models/modules/bank/detailed_offer_view_model.h"

#include <string>

#include "base/format.h"
#include "core/view_models/collection_setters.h"
#include "game/view_models/modules/bank/offer_reward_info_extensions.h"

namespace game {

void DetailedOfferViewModel::SetPriceInfo(
    const std::vector<std::shared_ptr<OfferPriceInfo>>& options) {
  std::vector<OfferPriceViewModel::SettableData> prices;
  prices.reserve(options.size());
  for (const auto& option : options) {
    // Each button receives the navigation, id, tab and reason as they stand now, so these must be
    // set before the prices.
    prices.push_back({OfferNavigation, option, Id, Tab, Reason});
  }
  core::CollectionSetterExtensions::Set(Prices, prices);
  // The empty test guards front(). A discount of 25 gives the text "25", with no percent sign.
  const bool hasDiscount = !options.empty() && options.front()->DiscountPercents.has_value();
  Discount.Set(hasDiscount ? base::Format("{0}", *options.front()->DiscountPercents)
                           : std::string());
}

void DetailedOfferViewModel::SetRewardInfo(const OfferRewardInfo& info) {
  OfferRewardInfoExtensions::Rows rows;
  std::vector<ProgressivePrizeStep> days;
  bool rowKind = true;
  switch (static_cast<OfferRewardType>(TypeId.Value())) {
    case OfferRewardType::Guaranteed:
      rows = OfferRewardInfoExtensions::GetAllItemDatas(info);
      break;
    case OfferRewardType::Gacha: {
      rows = OfferRewardInfoExtensions::GetGachaPrimaryItemDatas(info);
      const auto secondary = OfferRewardInfoExtensions::GetGachaSecondaryItemDatas(info);
      rows.insert(rows.end(), secondary.begin(), secondary.end());
      break;
    }
    case OfferRewardType::Gacha1:
      rows = OfferRewardInfoExtensions::GetSingleGachaItemData(info, *StaticData);
      break;
    case OfferRewardType::Progressive:
      for (const auto& day : OfferRewardInfoExtensions::GetRetentionDayDatas(info)) {
        if (day) days.push_back(*day);
      }
      rowKind = false;
      break;
    default:
      rowKind = false;
      break;
  }
  // Days and rows are both written for every kind, so the list that the current kind does not use
  // is emptied.
  core::CollectionSetterExtensions::Set(RetentionDays, days);
  const auto count = static_cast<int32_t>(rows.size());
  // For row kinds, 1 row gives false, 2 to 110 give true and 111 gives false; a single row is
  // described in text instead.
  ShowItemsScroll.Set(rowKind && count > 1 && count <= MaxItemToShowScroll);
  SingleItemDescription.Set(
      count == 1
          ? base::Format("{0} {1}", GoodName(rows.front().BankItemTypeId), rows.front().Count)
          : std::string());
  core::CollectionSetterExtensions::Set(Items, rows);
}

}  // namespace game
