#pragma once

// Loads a slice of a rating top ("Rating.GetTop") into the ratings cache under its period and
// rating type, and the listed players' notes into the user notes, under the gameplay model's edit
// guard. The slice is described as the server defines it; the first page of a top is entity 0,
// the smallest points, move 0.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/rating/ratings_output.h"
#include "json/record.h"

namespace game {

struct GetRatingTopIn {
  RatingType Type = RatingType::UserWood;
  std::optional<RatingPeriod> Period;      // always set
  std::optional<base::DateTime> FromTime;  // never set
  int64_t EntityId = 0;
  int64_t Points = 0;
  int32_t Move = 0;
  int32_t Count = 0;
  bool WithStartPosition = true;

  JSON_RECORD(GetRatingTopIn, JF(Type, "t"), JF(Period, "r"), JF(FromTime, "f"), JF(EntityId, "u"),
              JF(Points, "p"), JF(Move, "m"), JF(Count, "c"), JF(WithStartPosition, "w"));
};

struct GetRatingTopOut {
  std::vector<RatingItem> TopItems;
  std::vector<RatingItem> AdditionalItems;  // not used
  int32_t StartPosition = 0;
  std::optional<std::vector<std::shared_ptr<UserNote>>> UserNotes;

  JSON_RECORD(GetRatingTopOut, JF(TopItems, "t"), JF(AdditionalItems, "d"), JF(StartPosition, "p"),
              JF(UserNotes, "u"));
};

class GetRatingTopCmd final : public GameLogicCmd<GetRatingTopIn, GetRatingTopOut> {
 public:
  using In = GetRatingTopIn;
  using Out = GetRatingTopOut;

  GetRatingTopCmd(RatingType type, RatingPeriod period, int64_t entityId, int64_t points,
                  int32_t move, int32_t count);

 protected:
  In OnStart() override { return _request; }
  OkStatus OnOk(const Out& output) override;

 private:
  In _request;
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
};

}  // namespace game
