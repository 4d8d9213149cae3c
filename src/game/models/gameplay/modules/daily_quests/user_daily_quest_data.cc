/*
 * Merges a newly received daily quests part into the live one and hashes the part. Update moves
 * the quests and the total reward out of `other`, which should not be read for them afterwards.
 */
#include "game/models/gameplay/modules/daily_quests/user_daily_quest_data.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "game/models/common/updatable.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserDailyQuestData);

namespace game {

void UserDailyQuestData::Update(SpUserWrapper& user, UserDailyQuestData& other) {
  ActiveTierTypeId = other.ActiveTierTypeId;
  Rank = other.Rank;
  // Serves as both callbacks of the merge below. Either wrapper may be null, and then its event is
  // skipped.
  const auto changed = [](SpUserWrapper& u, const std::shared_ptr<DailyQuest>& /*quest*/) {
    if (SpBankStorageWrapper* bank = u.BankStorage()) bank->OnChanged.Enqueue();
    if (DailyQuestsWrapper* quests = u.DailyQuests()) quests->OnChanged.Enqueue();
  };
  // Quests are paired by Id, so a quest is recognised even if its place in the list differs.
  UpdatableExtensions::UpdateAll<SpUserWrapper, DailyQuest>(
      user, ActiveQuests, std::move(other.ActiveQuests),
      [](const DailyQuest& a, const DailyQuest& b) { return a.Id == b.Id; }, changed, changed);
  IsTotalCompletionRewardTaken = other.IsTotalCompletionRewardTaken;
  TotalCompletionReward = std::move(other.TotalCompletionReward);
  RerollsCount = other.RerollsCount;
}

int32_t UserDailyQuestData::CalcHash() const {
  // Covers the same six fields that Update carries over; a field added to one belongs in the
  // other.
  return core::Hash::Of(IsTotalCompletionRewardTaken)
      .With(Rank)
      .With(ActiveQuests)
      .With(ActiveTierTypeId)
      .With(TotalCompletionReward)
      .With(RerollsCount);
}

}  // namespace game
