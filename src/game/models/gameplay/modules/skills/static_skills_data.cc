/*
 * Indexes the skill level rows by id and logs broken level chains without repeating itself. Cache
 * must run before One can find anything, and it also starts a fresh log record.
 */
#include "game/models/gameplay/modules/skills/static_skills_data.h"

#include <mutex>
#include <unordered_set>

#include "json/record_define.h"
#include "logging/log_manager.h"

JSON_RECORD_DEFINE(game::StaticSkillsData);

namespace game {

// Kept behind a pointer, so the const ReportBrokenChain can still add to the set.
struct StaticSkillsData::BrokenChains {
  std::mutex mutex;
  std::unordered_set<SkillTypeId> logged;  // guarded by mutex
};

StaticSkillsData::StaticSkillsData() : _brokenChains(std::make_shared<BrokenChains>()) {}

void StaticSkillsData::Cache() {
  // Cleared first, so that a repeated call keeps no rows of an earlier list.
  _types.Clear();
  _brokenChains = std::make_shared<BrokenChains>();
  for (const auto& type : All) {
    if (type) _types.Set(static_cast<int32_t>(type->Id), type);
  }
}

std::shared_ptr<const SkillType> StaticSkillsData::One(SkillTypeId id) const {
  std::shared_ptr<const SkillType> type;
  _types.TryGetValue(static_cast<int32_t>(id), type);
  return type;
}

void StaticSkillsData::ReportBrokenChain(SkillTypeId startId, SkillTypeId linkId,
                                         bool missing) const {
  {
    // The lock covers only the set and is released before logging. The key is the start row alone,
    // so a second broken link from the same row is not logged.
    std::lock_guard lock(_brokenChains->mutex);
    if (!_brokenChains->logged.insert(startId).second) return;
  }
  static logging::ILog& log = logging::LogManager::GetLogger("StaticSkillsData");
  if (missing) {
    log.ErrorFormat(
        "The level chain of skill '{0}' links to '{1}', which has no row; the walk stops there.",
        startId, linkId);
  } else {
    log.ErrorFormat("The level chain of skill '{0}' comes back to '{1}'; the walk stops there.",
                    startId, linkId);
  }
}

}  // namespace game
