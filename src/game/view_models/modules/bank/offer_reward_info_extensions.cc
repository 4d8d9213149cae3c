/*
 * Converts the parts of an offer's reward into bank item rows, leaving the row building to
 * BankItemSettableDataExtensions. The builders keep no state and differ in which part they read,
 * how they order it and whether they mark rows. Retention is the special case: its days are first
 * merged into one prize and one order, and rows are made from the result.
 */
#include "game/view_models/modules/bank/offer_reward_info_extensions.h"

#include <algorithm>
#include <iterator>

#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/bank/bank_item_settable_data_extensions.h"

namespace game {

OfferRewardInfoExtensions::Rows OfferRewardInfoExtensions::GetAllItemDatas(
    const OfferRewardInfo& rewardInfo) {
  Rows rows = GetGuaranteedItemDatas(rewardInfo);
  for (Rows part : {GetGachaItemDatas(rewardInfo), GetRetentionItemDatas(rewardInfo)}) {
    rows.insert(rows.end(), part.begin(), part.end());
  }
  return rows;
}

OfferRewardInfoExtensions::Rows OfferRewardInfoExtensions::GetGuaranteedItemDatas(
    const OfferRewardInfo& rewardInfo) {
  if (!rewardInfo.Guaranteed || !rewardInfo.Guaranteed->Prize) return {};
  // AsSingle folds the prize into one, so a prize it yields nothing for gives no rows.
  const auto single = rewardInfo.Guaranteed->Prize->AsSingle();
  if (!single) return {};
  return BankItemSettableDataExtensions::AsSettableData(*single, rewardInfo.Guaranteed->Order.get(),
                                                        nullptr, false);
}

OfferRewardInfoExtensions::Rows OfferRewardInfoExtensions::GetGachaItemDatas(
    const OfferRewardInfo& rewardInfo) {
  if (!rewardInfo.Gacha) return {};
  return BankItemSettableDataExtensions::AsSettableData(*rewardInfo.Gacha);
}

OfferRewardInfoExtensions::Rows OfferRewardInfoExtensions::GetSingleGachaItemData(
    const OfferRewardInfo& rewardInfo, const IStaticDataService& staticData) {
  if (!rewardInfo.Gacha) return {};
  Rows rows;
  // Rows start in descending order and the filter keeps that order.
  for (const auto& row :
       BankItemSettableDataExtensions::GetBankItemsSettableDataDescOrder(*rewardInfo.Gacha)) {
    const auto type = BankItemTypeIdExtensions::AsType(row.BankItemTypeId, staticData);
    // A good that is unknown to the static data, or is not an inventory item, is dropped.
    if (!type || !type->InventoryData) continue;
    const auto item = type->InventoryData->ItemType(staticData);
    // Level 1 passes and level 2 does not. An item that cannot be resolved is dropped too.
    if (item && item->Level(staticData) < 2) rows.push_back(row);
  }
  return rows;
}

OfferRewardInfoExtensions::Rows OfferRewardInfoExtensions::GetGachaPrimaryItemDatas(
    const OfferRewardInfo& rewardInfo) {
  if (!rewardInfo.Gacha || !rewardInfo.Gacha->PrimaryPool) return {};
  // The last argument marks the rows as primary; the secondary pool passes false.
  return BankItemSettableDataExtensions::AsSettableData(*rewardInfo.Gacha->PrimaryPool, true);
}

OfferRewardInfoExtensions::Rows OfferRewardInfoExtensions::GetGachaSecondaryItemDatas(
    const OfferRewardInfo& rewardInfo) {
  if (!rewardInfo.Gacha || !rewardInfo.Gacha->SecondaryPool) return {};
  return BankItemSettableDataExtensions::AsSettableData(*rewardInfo.Gacha->SecondaryPool, false);
}

OfferRewardInfoExtensions::Rows OfferRewardInfoExtensions::GetRetentionItemDatas(
    const OfferRewardInfo& reward) {
  if (!reward.Progressive || !reward.Progressive->Steps) return {};
  Prize prize;
  // Both accumulators begin with present but empty Items, so the first day merges like the later
  // ones.
  prize.Items.emplace();
  PrizeOrder order;
  order.Items.emplace();
  // If one day gives 100 of a good at position 3 and another gives 50 of it at position 1, the
  // result is a single row of 150 at position 1.
  for (const auto& [key, step] : *reward.Progressive->Steps) {
    if (!step || !step->Guaranteed) continue;
    // Prize and order are merged independently: a day without a prize still contributes its order,
    // and a day without an order still contributes its prize.
    if (step->Guaranteed->Prize) {
      if (const auto single = step->Guaranteed->Prize->AsSingle()) prize = prize.With(*single);
    }
    if (step->Guaranteed->Order) order = order.With(*step->Guaranteed->Order);
  }
  return BankItemSettableDataExtensions::AsSettableData(prize, &order, nullptr, false);
}

std::vector<std::shared_ptr<ProgressivePrizeStep>> OfferRewardInfoExtensions::GetRetentionDayDatas(
    const OfferRewardInfo& rewardInfo) {
  std::vector<std::shared_ptr<ProgressivePrizeStep>> days;
  if (!rewardInfo.Progressive || !rewardInfo.Progressive->Steps) return days;
  // Steps are shared, not copied, and a null step is passed on as null, whereas
  // GetRetentionItemDatas skips it.
  for (const auto& [key, step] : *rewardInfo.Progressive->Steps) days.push_back(step);
  return days;
}

}  // namespace game
