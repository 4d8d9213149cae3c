/*
 * Maps a rating type to its field in a player's ratings and supplies the fixed list of types to go
 * through.
 */
#include "game/view_models/modules/ratings/rating_extensions.h"

#include "base/exceptions.h"

namespace game {

const std::vector<RatingType>& RatingExtensions::GetRatingTypes() {
  static const std::vector<RatingType> types{
      RatingType::UserWood,           RatingType::UserStone, RatingType::UserCraftsman,
      RatingType::UserKillingAnimals, RatingType::UserFood,  RatingType::UserDistance,
      RatingType::UserKillingUndead};
  return types;
}

// The result points into `ratings`, so it must not outlive them. Null ratings return before the
// type is checked, so even an unknown type gives null then. The switch has no default: a number
// without an enum member drops past it to the throw.
const UserRatingEntity* RatingExtensions::GetRating(const UserRatings* ratings, RatingType type) {
  if (!ratings) return nullptr;
  switch (type) {
    case RatingType::UserWood:
      return &ratings->WoodRating;
    case RatingType::UserStone:
      return &ratings->StoneRating;
    case RatingType::UserCraftsman:
      return &ratings->CraftsmanRating;
    case RatingType::UserKillingAnimals:
      return &ratings->KillingAnimalsRating;
    case RatingType::UserFood:
      return &ratings->FoodRating;
    case RatingType::UserDistance:
      return &ratings->DistanceRating;
    case RatingType::UserKillingUndead:
      return &ratings->UserKillingUndeadRating;
  }
  throw base::ArgumentOutOfRangeException("ratingType");
}

}  // namespace game
