#pragma once

// Loads the junior tops of a period ("Rating.GetTopJuniors"), which replace the period's held
// ones whole, and the listed players' notes into the user notes, under the gameplay model's edit
// guard.

#include <memory>
#include <optional>
#include <vector>

#include "base/dictionary.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/rating/ratings_output.h"
#include "json/record.h"

namespace game {

struct GetRatingTopJuniorsIn {
  RatingPeriod Period = RatingPeriod::AllTime;

  JSON_RECORD(GetRatingTopJuniorsIn, JF(Period, "p"));
};

struct GetRatingTopJuniorsOut {
  base::Dictionary<RatingType, std::vector<RatingItem>> TopJuniors;
  std::optional<std::vector<std::shared_ptr<UserNote>>> UserNotes;

  JSON_RECORD(GetRatingTopJuniorsOut, JF(TopJuniors, "l"), JF(UserNotes, "u"));
};

class GetRatingTopJuniorsCmd final
    : public GameLogicCmd<GetRatingTopJuniorsIn, GetRatingTopJuniorsOut> {
 public:
  using In = GetRatingTopJuniorsIn;
  using Out = GetRatingTopJuniorsOut;

  explicit GetRatingTopJuniorsCmd(RatingPeriod period);

 protected:
  In OnStart() override { return _request; }
  OkStatus OnOk(const Out& output) override;

 private:
  In _request;
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
};

}  // namespace game
