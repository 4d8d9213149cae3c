#pragma once

// The player's data part of the daily quests (UserDailyQuestData, "dq" of the player's data): the
// rank and tier of the current set, its quests in display order, the set's reward and the rerolls
// used.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/modules/daily_quests/daily_quest.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest_ids.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest_types.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserDailyQuestData final {
  std::optional<DailyQuestTierTypeId> ActiveTierTypeId;  // absent until a tier is set
  DailyQuestRankTypeId Rank{};
  std::optional<std::vector<std::shared_ptr<DailyQuest>>> ActiveQuests;  // absent: none
  std::shared_ptr<DailyQuestReward> TotalCompletionReward;
  bool IsTotalCompletionRewardTaken = false;
  int32_t RerollsCount = 0;

  // Copies the tier and rank, merges ActiveQuests by Id (a quest added or removed queues the bank
  // storage's and the daily quests' OnChanged), then copies the set's reward, its flag and the
  // rerolls.
  void Update(SpUserWrapper& user, UserDailyQuestData& other);
  // IsTotalCompletionRewardTaken, Rank, ActiveQuests, ActiveTierTypeId, TotalCompletionReward,
  // RerollsCount.
  int32_t CalcHash() const;

  JSON_RECORD_DECL(UserDailyQuestData, JF(ActiveTierTypeId, "t"), JF(Rank, "a"),
                   JF(ActiveQuests, "q"), JF(TotalCompletionReward, "w"),
                   JF(IsTotalCompletionRewardTaken, "r"), JF(RerollsCount, "e"));
};

}  // namespace game
