#pragma once

// The bank item rows of an offer's reward, for the offer cards, the offer popups and the
// purchased gacha offers, and the days of a progressive (retention) reward. Each builder gives
// no rows when the part it reads is absent.

#include <memory>
#include <vector>

#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/view_models/modules/bank/bank_item_view_model.h"

namespace game {

class IStaticDataService;

struct OfferRewardInfoExtensions final {
  OfferRewardInfoExtensions() = delete;

  using Rows = std::vector<BankItemViewModel::SettableData>;

  // The guaranteed rows, then the gacha rows, then the retention rows.
  static Rows GetAllItemDatas(const OfferRewardInfo& rewardInfo);
  // Both parts of the guaranteed prize merged, by the guaranteed order, none marked.
  static Rows GetGuaranteedItemDatas(const OfferRewardInfo& rewardInfo);
  // The primary pool ascending and marked, then the secondary pool ascending.
  static Rows GetGachaItemDatas(const OfferRewardInfo& rewardInfo);
  // Both pools descending, keeping only inventory items below level 2.
  static Rows GetSingleGachaItemData(const OfferRewardInfo& rewardInfo,
                                     const IStaticDataService& staticData);
  static Rows GetGachaPrimaryItemDatas(const OfferRewardInfo& rewardInfo);
  static Rows GetGachaSecondaryItemDatas(const OfferRewardInfo& rewardInfo);
  // Every day's prize summed per good, each good at the smallest position the days give it.
  static Rows GetRetentionItemDatas(const OfferRewardInfo& reward);
  // The days in the map's own order.
  static std::vector<std::shared_ptr<ProgressivePrizeStep>> GetRetentionDayDatas(
      const OfferRewardInfo& rewardInfo);
};

}  // namespace game
