/*
 * Sends the constructor's arguments and turns the answer into a RatingTop for the ratings cache.
 * Period and type are read back from _request, since GetRatingTopOut names neither.
 */
#include "game/models/gameplay/modules/rating/commands/get_rating_top_cmd.h"

#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/rating/rating_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::GetRatingTopIn, ::game::GetRatingTopOut);

namespace game {

GetRatingTopCmd::GetRatingTopCmd(RatingType type, RatingPeriod period, int64_t entityId,
                                 int64_t points, int32_t move, int32_t count) {
  SetServerMethod("Rating.GetTop");
  _request.Type = type;
  _request.Period = period;
  _request.EntityId = entityId;
  _request.Points = points;
  _request.Move = move;
  _request.Count = count;
}

GetRatingTopCmd::OkStatus GetRatingTopCmd::OnOk(const Out& output) {
  auto guard = _models->EditOrUseCurrent();
  IGameplayModel& model = *guard.Model();
  // The optional must hold a value before it is dereferenced as the cache key; without one the
  // rows are skipped, yet the notes are still stored.
  if (_request.Period) {
    // ItemPositions stays unset, so Update numbers the rows from StartPosition: 20 with three rows
    // gives 20, 21 and 22.
    RatingTop slice;
    slice.Items = output.TopItems;
    slice.StartPosition = output.StartPosition;
    model.Rating().Update(*_request.Period, _request.Type, std::move(slice));
  }
  model.UserNotes().Update(output.UserNotes);
  return OkStatus::Default;
}

}  // namespace game
