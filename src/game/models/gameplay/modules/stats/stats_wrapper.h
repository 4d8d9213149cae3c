#pragma once

// The player's statistics, a part of the player's model. Used under the gameplay model's edit
// guard.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/stats/user_stats_data.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class StatsWrapperReadonly : public UserGameplayWrapper {
 public:
  // The statistics changed. Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"StatsWrapper.OnChanged"};

  // The player's statistics record. InvalidOperationException while the player has none (as
  // GenderChanges and Track).
  UserStatsData& Stats() const;
  int32_t GenderChanges() const { return Stats().GenderChanges; }
  // Some scene type has a move count above 0; false without the record.
  bool VisitedScenes() const;
  // Some scene type with a move count of at least 1 has a static row for which `where` holds;
  // false without the record or the static scene section.
  bool VisitedScenes(const std::function<bool(const SceneType&)>& where) const;

 protected:
  StatsWrapperReadonly(IGameplayModel& model, int64_t userId,
                       std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}
};

class StatsWrapper : public StatsWrapperReadonly {
 public:
  using Select = std::function<UserStatsData::Counts&(UserStatsData&)>;

  StatsWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : StatsWrapperReadonly(model, userId, std::move(gameData)) {}

  void SetGenderChanges(int32_t value) const { Stats().GenderChanges = value; }
  // The map `select` picks stores under `key` its value there (0 when absent) plus `count`;
  // OnChanged is queued.
  void Track(const Select& select, int32_t key, int32_t count);

  // The two maps, for Track.
  static UserStatsData::Counts& Deaths(UserStatsData& data) { return data.Deaths; }
  static UserStatsData::Counts& SceneMovements(UserStatsData& data) { return data.SceneMovements; }
};

}  // namespace game
