/*
 * Fetches one period's junior tops and passes the rows and the notes to their wrappers within a
 * single edit guard.
 */
#include "game/models/gameplay/modules/rating/commands/get_rating_top_juniors_cmd.h"

#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/rating/rating_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::GetRatingTopJuniorsIn, ::game::GetRatingTopJuniorsOut);

namespace game {

GetRatingTopJuniorsCmd::GetRatingTopJuniorsCmd(RatingPeriod period) {
  SetServerMethod("Rating.GetTopJuniors");
  _request.Period = period;
}

GetRatingTopJuniorsCmd::OkStatus GetRatingTopJuniorsCmd::OnOk(const Out& output) {
  auto guard = _models->EditOrUseCurrent();
  IGameplayModel& model = *guard.Model();
  // The answer has no period, so the requested one is the key. A rating type missing from
  // TopJuniors is no longer cached for that period afterwards.
  model.Rating().UpdateJuniors(_request.Period, output.TopJuniors);
  model.UserNotes().Update(output.UserNotes);
  return OkStatus::Default;
}

}  // namespace game
