/*
 * Turns the rolls of an opened chest into goods or a prize, and finds chest types by id. Both
 * conversions start from SummedRolls(), so they agree on grouping and order, and AsPrize() goes
 * through AsBankItems() to share its range check. Chest lookups run from AsType() through Get() to
 * Find(), which reads the index that Cache() fills.
 */
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::StaticUserRewardChestData);

namespace game {

std::vector<std::pair<BankItemTypeId, int64_t>> OpenedRewardChest::SummedRolls() const {
  std::vector<std::pair<BankItemTypeId, int64_t>> sums;
  if (!Rolls) return sums;
  for (const auto& roll : *Rolls) {
    if (!roll) continue;
    // A linear search over the groups keeps first-occurrence order. Rolls of A 2, B 1, A 3 give A
    // 5, B 1.
    auto group = std::find_if(sums.begin(), sums.end(),
                              [&roll](const auto& sum) { return sum.first == roll->Item; });
    if (group == sums.end()) {
      sums.emplace_back(roll->Item, roll->Count);
    } else {
      group->second += roll->Count;
    }
  }
  return sums;
}

std::vector<BankItem> OpenedRewardChest::AsBankItems() const {
  std::vector<BankItem> items;
  for (const auto& [item, count] : SummedRolls()) {
    // Two rolls of 2,000,000,000 sum to 4,000,000,000, which the 64-bit sum holds but an int
    // cannot, so the chest is refused instead of wrapping to a negative count.
    const std::optional<int32_t> fits = CheckedConvert<int32_t>(count);
    if (!fits) ThrowPrizeCountOutOfRange(count, ToString(item));
    BankItem entry;
    entry.TypeId = item;
    entry.Count = *fits;
    items.push_back(entry);
  }
  return items;
}

Prize OpenedRewardChest::AsPrize() const {
  Prize prize;
  // Makes Items present even when there are no rolls.
  prize.Items.emplace();
  for (const BankItem& item : AsBankItems()) prize.Items->Set(item.TypeId, item.Count);
  return prize;
}

std::shared_ptr<RewardChest> RewardChestType::AsNewChest() const {
  auto chest = std::make_shared<RewardChest>();
  chest->TypeId = Id;
  return chest;
}

std::shared_ptr<const RewardChestType> RewardChestTypeIdExtensions::AsType(
    RewardChestTypeId id, const IStaticDataService& staticData) {
  const std::shared_ptr<const StaticData> data = staticData.Data();
  // A missing section gets the same message as a missing row, so callers handle one failure.
  if (!data || !data->UserRewardChests) {
    throw core::LogicException(0,
                               "Couldn't find " + ToString(id) + " reward chest in static data.");
  }
  return data->UserRewardChests->Get(id);
}

void StaticUserRewardChestData::Cache() {
  _types.Clear();
  // Checked after the clear, so an absent list leaves no rows of an earlier run behind.
  if (!Types) return;
  try {
    for (const auto& type : *Types) {
      if (type) _types.Add(static_cast<int32_t>(type->Id), type);
    }
  } catch (...) {
    _types.Clear();
    throw;
  }
}

std::shared_ptr<const RewardChestType> StaticUserRewardChestData::Find(RewardChestTypeId id) const {
  std::shared_ptr<const RewardChestType> type;
  _types.TryGetValue(static_cast<int32_t>(id), type);
  return type;
}

std::shared_ptr<const RewardChestType> StaticUserRewardChestData::Get(RewardChestTypeId id) const {
  auto type = Find(id);
  if (!type) {
    throw core::LogicException(0,
                               "Couldn't find " + ToString(id) + " reward chest in static data.");
  }
  return type;
}

}  // namespace game
