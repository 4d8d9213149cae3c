/*
 * Asks for the tops around one user and, on success, stores them under the period kept in
 * _request, because the entries of the answer's Tops are keyed by rating type and carry no period.
 */
#include "game/models/gameplay/modules/rating/commands/find_user_rating_cmd.h"

#include "game/models/gameplay/modules/rating/rating_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::FindUserRatingIn, ::game::RatingOutput);

namespace game {

FindUserRatingCmd::FindUserRatingCmd(int64_t userId, int32_t count, RatingPeriod period) {
  SetServerMethod("Rating.FindUser");
  _request.Period = period;
  _request.UserId = userId;
  _request.Count = count;
}

FindUserRatingCmd::OkStatus FindUserRatingCmd::OnOk(const Out& output) {
  auto guard = _models->EditOrUseCurrent();
  guard.Model()->Rating().Update(_request.Period, output);
  return OkStatus::Default;
}

}  // namespace game
