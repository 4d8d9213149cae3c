#pragma once

// Rating functions shared by the ratings window's rows and a player's rating places.

#include <cstdint>
#include <vector>

#include "game/models/gameplay/modules/alliances/rating_place.h"
#include "game/models/gameplay/modules/rating/ratings_output.h"

namespace game {

struct RatingExtensions final {
  RatingExtensions() = delete;

  static constexpr int32_t WinnerPlacesCount = 3;

  // Every rating type in ascending order.
  static const std::vector<RatingType>& GetRatingTypes();

  // A place below 4 (a stored place of 0 included).
  static bool IsWinnerOnPlace(const UserRatingEntity& entity) { return entity.Place < 4; }
  static bool IsWinnerOnPlace(const RatingPlace& place) { return place.Place < 4; }
  // A numbered row at a 0-based position below 3.
  static bool IsWinnerOnPlace(const RatingItem& item) {
    return item.Position.has_value() && *item.Position < 3;
  }

  // The entity of the activity; none for no ratings. ArgumentOutOfRangeException for a type
  // outside 1 to 7.
  static const UserRatingEntity* GetRating(const UserRatings* ratings, RatingType type);
};

}  // namespace game
