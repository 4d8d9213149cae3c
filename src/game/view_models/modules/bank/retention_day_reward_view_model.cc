/*
 * Fills the label and prize rows of one taken day, passing along the blueprints learnt by the
 * claim so the rows can mark them.
 */
#include "game/view_models/modules/bank/retention_day_reward_view_model.h"

#include "game/view_models/modules/bank/bank_item_settable_data_extensions.h"

namespace game {

std::optional<std::vector<BlueprintId>> RetentionDayRewardViewModel::GetLearnedBlueprints(
    const UnitedPrizeClaimResult& result) {
  std::optional<std::vector<BlueprintId>> learnt;
  for (const auto& part : {result.Primary, result.Secondary}) {
    if (!part || !part->LearntBlueprints) continue;
    // Created on the first list found, even an empty one, so no list and an empty list stay
    // distinct. Lists of [a, b] and [b] give [a, b, b]: duplicates are kept.
    if (!learnt) learnt.emplace();
    learnt->insert(learnt->end(), part->LearntBlueprints->begin(), part->LearntBlueprints->end());
  }
  return learnt;
}

void RetentionDayRewardViewModel::Set(const RetentionDayRewardData& data) {
  Name.SetLocalizedValue(DayNameLocalizationKey, data.Day);
  RewardClaimedInfo claimed;
  claimed.StaticData = _staticData.Get().get();
  if (data.Result) claimed.LearnedBlueprints = GetLearnedBlueprints(*data.Result);
  std::vector<BankItemViewModel::SettableData> rows;
  if (data.Prize) {
    if (const auto prize = data.Prize->AsSingle()) {
      rows = BankItemSettableDataExtensions::AsSettableData(*prize, nullptr, &claimed, false);
    }
  }
  // Runs even with no rows, which replaces those of an earlier day.
  core::CollectionSetterExtensions::Set(Items, rows);
}

}  // namespace game
