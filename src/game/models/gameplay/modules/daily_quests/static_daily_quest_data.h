#pragma once

// The daily quests section of the static data ("dq"): the tiers in search order, the reroll's
// price and limit, and the index of the quest types by id.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest_types.h"
#include "json/record.h"

namespace game {

struct StaticDailyQuestData final {
  std::vector<DailyQuestTierType> Tiers;  // in the order the tier search walks them
  int32_t DailyCount = 0;                 // quests in a daily set; the client does not read it
  Resources RerollPrice;                  // of a paid reroll
  int32_t MaxRerollsCount = 0;

  // Indexes the quest types of every tier but Day0, in tier and quest order, by id.
  // InvalidOperationException "Daily quest type '{0}' is listed twice in the daily quests data."
  // for a repeated id, leaving no index.
  void Cache();
  // The indexed type; LogicException "Couldn't find DailyQuestType with id [ {0}] ." when absent.
  std::shared_ptr<const DailyQuestType> GetQuestType(int32_t id) const;
  // As GetQuestType, read in place (no shared pointer copied): valid while this data lives.
  const DailyQuestType& RequiredQuestType(int32_t id) const;
  // The indexed type, or null.
  std::shared_ptr<const DailyQuestType> FindQuestType(int32_t id) const;
  // The first tier of the id, Day0 included; LogicException "Didn't found DailyQuestType with
  // category [ {0} ]." naming the tier otherwise.
  const DailyQuestTierType& GetTier(DailyQuestTierTypeId id) const;
  // The first tier whose quests hold that very type record; LogicException "Couldn't find tier for
  // {0} quest." otherwise.
  const DailyQuestTierType& GetTierWith(const DailyQuestType& type) const;

  JSON_RECORD_DECL(StaticDailyQuestData, JF(Tiers, "t"), JF(DailyCount, "c"), JF(RerollPrice, "p"),
                   JF(MaxRerollsCount, "m"));

 private:
  base::Dictionary<int32_t, std::shared_ptr<const DailyQuestType>> _types;  // by Id, not Day0's
};

}  // namespace game
