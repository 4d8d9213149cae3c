/*
 * Looks up quest types by id and finds tiers in the static daily quests section. Cache() must run
 * once Tiers is filled, and again after Tiers changes, because the id lookups read only its index.
 * The tier lookups walk Tiers directly and need no index.
 */
#include "game/models/gameplay/modules/daily_quests/static_daily_quest_data.h"

#include <string>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::StaticDailyQuestData);

namespace game {

void StaticDailyQuestData::Cache() {
  // Starting from empty lets the method run again without reporting its own earlier entries as
  // duplicates.
  _types.Clear();
  for (const DailyQuestTierType& tier : Tiers) {
    if (tier.Id == DailyQuestTierTypeId::Day0) continue;
    for (const auto& type : tier.Quests) {
      if (!type) continue;
      // The check spans all indexed tiers: id 5 in two of them throws, while id 5 in Day0 and one
      // other tier passes. Clearing first means no half-built index remains.
      if (_types.ContainsKey(type->Id)) {
        _types.Clear();
        throw base::InvalidOperationException(base::Format(
            "Daily quest type '{0}' is listed twice in the daily quests data.", type->Id));
      }
      _types.Set(type->Id, type);
    }
  }
}

namespace {

[[noreturn]] void ThrowNoQuestType(int32_t id) {
  throw core::LogicException("Couldn't find DailyQuestType with id [ " + std::to_string(id) +
                             "] .");
}

}  // namespace

std::shared_ptr<const DailyQuestType> StaticDailyQuestData::FindQuestType(int32_t id) const {
  std::shared_ptr<const DailyQuestType> type;
  _types.TryGetValue(id, type);
  return type;
}

std::shared_ptr<const DailyQuestType> StaticDailyQuestData::GetQuestType(int32_t id) const {
  auto type = FindQuestType(id);
  if (!type) ThrowNoQuestType(id);
  return type;
}

const DailyQuestType& StaticDailyQuestData::RequiredQuestType(int32_t id) const {
  const auto found = _types.find(id);
  if (found == _types.end() || !found->second) ThrowNoQuestType(id);
  return *found->second;
}

const DailyQuestTierType& StaticDailyQuestData::GetTier(DailyQuestTierTypeId id) const {
  for (const DailyQuestTierType& tier : Tiers) {
    if (tier.Id == id) return tier;
  }
  throw core::LogicException("Didn't found DailyQuestType with category [ " + ToString(id) + " ].");
}

const DailyQuestTierType& StaticDailyQuestData::GetTierWith(const DailyQuestType& type) const {
  for (const DailyQuestTierType& tier : Tiers) {
    for (const auto& quest : tier.Quests) {
      // Matches the record's address, not its Id, so a copy of a type is not found.
      if (quest.get() == &type) return tier;
    }
  }
  throw core::LogicException("Couldn't find tier for " + std::to_string(type.Id) + " quest.");
}

}  // namespace game
