#pragma once

// Loads the tops around a user in a period ("Rating.FindUser") into the ratings cache, and the
// listed players' notes into the user notes, under the gameplay model's edit guard.

#include <cstdint>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/rating/ratings_output.h"
#include "json/record.h"

namespace game {

struct FindUserRatingIn {
  RatingPeriod Period = RatingPeriod::AllTime;
  int64_t UserId = 0;
  int32_t Count = 0;

  JSON_RECORD(FindUserRatingIn, JF(Period, "r"), JF(UserId, "u"), JF(Count, "c"));
};

class FindUserRatingCmd final : public GameLogicCmd<FindUserRatingIn, RatingOutput> {
 public:
  using In = FindUserRatingIn;
  using Out = RatingOutput;

  FindUserRatingCmd(int64_t userId, int32_t count, RatingPeriod period);

 protected:
  In OnStart() override { return _request; }
  OkStatus OnOk(const Out& output) override;

 private:
  In _request;
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
};

}  // namespace game
