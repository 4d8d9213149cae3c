#pragma once

// The player's reports: the read-only face answers what is waiting, the writable one adds and
// removes reports. Every edit queues OnChanged. Used under the gameplay model's edit guard.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class ReportsWrapperReadonly : public UserGameplayWrapper {
 public:
  using Reports = std::vector<std::shared_ptr<Report>>;

  // The reports changed. Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"ReportsWrapper.OnChanged"};

  // The player's reports record; none while the player has none.
  UserReportsData* Data() const;
  // The record and its list exist and the list holds a report.
  bool Exist() const;
  // The reports in list order; empty without a record or a list.
  const Reports& All() const;
  // The first report with that id; none without one.
  std::shared_ptr<Report> One(int32_t id) const;

 protected:
  ReportsWrapperReadonly(IGameplayModel& model, int64_t userId,
                         std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}
};

class ReportsWrapper : public ReportsWrapperReadonly {
 public:
  ReportsWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : ReportsWrapperReadonly(model, userId, std::move(gameData)) {}

  // Numbers the report with NextId (NextId then goes up by 1) and appends it; the record (NextId
  // 1, empty list) is created first when the player has none. InvalidOperationException without
  // the player's data record.
  void Add(const std::shared_ptr<Report>& report);
  // Empties the list when the record exists; OnChanged in any case.
  void Clear();
  // Removes every report the predicate holds for, when the record exists; OnChanged in any case.
  void Remove(const std::function<bool(const Report&)>& predicate);
};

}  // namespace game
