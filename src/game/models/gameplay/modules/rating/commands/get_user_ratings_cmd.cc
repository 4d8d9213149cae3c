/*
 * Fetches one user's ratings unless Prepare finds a recent enough copy in the cache. OnOk stores
 * an answer through RatingWrapper::Update, whose time stamp is what the next Prepare measures
 * against.
 */
#include "game/models/gameplay/modules/rating/commands/get_user_ratings_cmd.h"

#include "game/models/gameplay/modules/rating/rating_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, int64_t, std::optional<::game::UserRatingsOutput>);

namespace game {

GetUserRatingsCmd::GetUserRatingsCmd(int64_t userId) : _userId(userId) {
  SetServerMethod("Rating.GetUserRatingsWithPosition");
}

GetUserRatingsCmd::PrepareStatus GetUserRatingsCmd::Prepare() {
  auto guard = _models->ReadOrUseCurrent();
  const IGameplayModelReadonly& model = *guard.Model();
  // The all-time entry can speak for the other periods because Update writes the three together
  // with one stamp.
  const UserRatings* held = model.Rating().GetUserRating(_userId, RatingPeriod::AllTime);
  if (!held) return PrepareStatus::Nothing;
  // The limit is inclusive: ratings stamped 12:00 still answer at exactly 12:10, and one tick
  // later a request is sent.
  const bool fresh =
      !held->LastUpdateTime ||
      *held->LastUpdateTime + RatingWrapper::UserRatingUpdateTimeout >= _time->UtcNow();
  return fresh ? PrepareStatus::OutputCached : PrepareStatus::Nothing;
}

GetUserRatingsCmd::OkStatus GetUserRatingsCmd::OnOk(const std::optional<Out>& output) {
  if (!output) return OkStatus::Default;
  auto guard = _models->EditOrUseCurrent();
  guard.Model()->Rating().Update(_userId, *output);
  return OkStatus::Default;
}

}  // namespace game
