/*
 * Turns the server's per-rating records, each holding three periods, into the cached form, which
 * holds all ratings for a single period. RatingWrapper calls UserRatings::Of once per period to
 * split one answer.
 */
#include "game/models/gameplay/modules/rating/ratings_output.h"

#include "base/exceptions.h"
#include "game/models/common/enum_member_name.h"

namespace game {
namespace {

// Picks the points and place of one period in the order UserRatingEntity declares them: 500
// all-time points at place 3 become {500, 3}.
UserRatingEntity EntityOf(const UserRating& rating, RatingPeriod period) {
  switch (period) {
    case RatingPeriod::AllTime:
      return {rating.AllTimePoints, rating.AllTimePlace};
    case RatingPeriod::ThisWeek:
      return {rating.ThisWeekPoints, rating.ThisWeekPlace};
    case RatingPeriod::LastWeek:
      return {rating.LastWeekPoints, rating.LastWeekPlace};
  }
  // Reached when the value matches no case, since an enum can hold a number without a member.
  throw base::ArgumentException("unknown rating period");
}

}  // namespace

std::string ToString(RatingType value) { return EnumMemberName(value); }

std::string ToString(RatingPeriod value) { return EnumMemberName(value); }

UserRatings UserRatings::Of(const UserRatingsOutput& output, RatingPeriod period,
                            std::optional<base::DateTime> updated) {
  UserRatings ratings;
  ratings.WoodRating = EntityOf(output.WoodRating, period);
  ratings.StoneRating = EntityOf(output.StoneRating, period);
  ratings.CraftsmanRating = EntityOf(output.CraftsmanRating, period);
  ratings.KillingAnimalsRating = EntityOf(output.KillingAnimalsRating, period);
  ratings.FoodRating = EntityOf(output.FoodRating, period);
  ratings.DistanceRating = EntityOf(output.DistanceRating, period);
  ratings.UserKillingUndeadRating = EntityOf(output.UserKillingUndeadRating, period);
  // The caller's stamp is stored as given; when it is empty, GetUserRatingsCmd treats the ratings
  // as fresh.
  ratings.LastUpdateTime = updated;
  return ratings;
}

}  // namespace game
