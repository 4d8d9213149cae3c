#pragma once

// The player's data part of the ratings (UserRatingData, a part of UserGameData): the places the
// player took in the ratings and in the junior ratings, by rating type. A merge takes the server's
// maps whole.

#include <cstdint>
#include <vector>

#include "base/dictionary.h"
#include "core/models/guards/hash.h"
#include "game/models/gameplay/modules/alliances/rating_place.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserRatingData final {
  using PlacesByType = base::Dictionary<int64_t, std::vector<RatingPlace>>;

  PlacesByType RatingPlaces;
  PlacesByType JuniorRatingPlaces;

  void Update(SpUserWrapper& /*user*/, UserRatingData& other) {
    RatingPlaces = other.RatingPlaces;
    JuniorRatingPlaces = other.JuniorRatingPlaces;
  }
  // Each map's entries in order: the type, then its places.
  int32_t CalcHash() const {
    core::HashBuilder hash = core::Hash::Of(RatingPlaces.Count());
    for (const PlacesByType* places : {&RatingPlaces, &JuniorRatingPlaces}) {
      for (const auto& [type, list] : *places) hash = hash.With(type).With(list);
    }
    return hash;
  }

  JSON_RECORD(UserRatingData, JF(RatingPlaces, "r"), JF(JuniorRatingPlaces, "j"));
};

}  // namespace game
