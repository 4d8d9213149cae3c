/*
 * Counts the player's actions in keyed tables and answers from them whether scenes were visited.
 * Track writes through Stats(), which throws without a statistics part, while the VisitedScenes
 * queries treat missing data as no visits.
 */
#include "game/models/gameplay/modules/stats/stats_wrapper.h"

#include <algorithm>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/static_data.h"

namespace game {

UserStatsData& StatsWrapperReadonly::Stats() const {
  const auto& data = GameData();
  if (!data || !data->StatsData) {
    throw base::InvalidOperationException("The player's data has no statistics part");
  }
  return *data->StatsData;
}

bool StatsWrapperReadonly::VisitedScenes() const {
  const auto& data = GameData();
  if (!data || !data->StatsData) return false;
  const auto& moves = data->StatsData->SceneMovements;
  // An entry alone is no visit; its count must be positive.
  return std::any_of(moves.begin(), moves.end(),
                     [](const auto& entry) { return entry.second > 0; });
}

bool StatsWrapperReadonly::VisitedScenes(const std::function<bool(const SceneType&)>& where) const {
  if (!where) throw base::ArgumentNullException("where");
  const auto& data = GameData();
  if (!data || !data->StatsData) return false;
  // Held in a local so the scene table outlives the scan below.
  const std::shared_ptr<const StaticData> staticData = Static ? Static->Data() : nullptr;
  if (!staticData || !staticData->UserScene) return false;
  const auto& moves = data->StatsData->SceneMovements;
  return std::any_of(moves.begin(), moves.end(), [&](const auto& entry) {
    if (entry.second < 1) return false;
    std::shared_ptr<const SceneType> scene =
        staticData->UserScene->Scene(static_cast<SceneTypeId>(entry.first));
    // A visited scene without a static row does not count, as there is nothing to hand to the
    // condition.
    return scene && where(*scene);
  });
}

void StatsWrapper::Track(const Select& select, int32_t key, int32_t count) {
  if (!select) throw base::ArgumentNullException("select");
  // The selector returns a reference into the player's own data, so the Set below changes the
  // stored table.
  UserStatsData::Counts& counts = select(Stats());
  int32_t held = 0;
  // A key not seen before starts from 0, so a first count of 3 stores 3.
  counts.TryGetValue(key, held);
  // The sum wraps as the server's 32-bit counters do.
  counts.Set(key, static_cast<int32_t>(static_cast<uint32_t>(held) + static_cast<uint32_t>(count)));
  OnChanged.Enqueue();
}

}  // namespace game
