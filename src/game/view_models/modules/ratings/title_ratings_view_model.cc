/*
 * Fills the three separate place rows from the same kind of records that feed the base list. The
 * base refresh runs first; the places are then matched by rank number, or cleared when the
 * juniors' filter is chosen.
 */
#include "game/view_models/modules/ratings/title_ratings_view_model.h"

#include <limits>

namespace game {

std::vector<RatingItemSettableData> TitleRatingsViewModel::GetRatingItems(
    core::GuardRef<IGameplayModelReadonly> guard) {
  return ItemsOf(guard, IsJuniors() ? std::numeric_limits<int32_t>::max() : FirstPlaces);
}

void TitleRatingsViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  RatingsViewModel::Refresh(guard);
  const bool juniors = IsJuniors();
  IsNewbiesList.Set(juniors);
  const std::shared_ptr<RatingItemViewModel> places[] = {FirstPlace, SecondPlace, ThirdPlace};
  if (juniors) {
    for (const auto& place : places) place->Set(guard, nullptr);
    return;
  }
  const std::vector<RatingItemSettableData> records = GetRatingItems(guard);
  for (int32_t number = 1; number <= FirstPlaces; ++number) {
    const RatingItemSettableData* found = nullptr;
    // Matching by Number and not by position keeps a record numbered 40 out of the places; a
    // number with no record passes null.
    for (const auto& record : records) {
      if (record.Number == number) {
        found = &record;
        break;
      }
    }
    places[number - 1]->Set(guard, found);
  }
}

}  // namespace game
