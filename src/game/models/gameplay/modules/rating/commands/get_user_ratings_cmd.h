#pragma once

// Loads every rating of a user with its places ("Rating.GetUserRatingsWithPosition") into the
// ratings cache, each period stamped with the time service's now, under the gameplay model's edit
// guard. While the cache holds the user's all-time ratings of at most UserRatingUpdateTimeout ago
// (or of no known time), nothing is sent and the command succeeds from the cache. An empty answer
// changes nothing.

#include <cstdint>
#include <optional>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/rating/ratings_output.h"
#include "game/models/gameplay/time_service.h"

namespace game {

class GetUserRatingsCmd final : public GameLogicCmd<int64_t, std::optional<UserRatingsOutput>> {
 public:
  using Out = UserRatingsOutput;

  explicit GetUserRatingsCmd(int64_t userId);

 protected:
  // Under a read guard (or the one this thread holds).
  PrepareStatus Prepare() override;
  int64_t OnStart() override { return _userId; }
  OkStatus OnOk(const std::optional<Out>& output) override;

 private:
  int64_t _userId;
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
};

}  // namespace game
