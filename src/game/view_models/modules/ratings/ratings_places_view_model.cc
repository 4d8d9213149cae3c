#include "game/view_models/modules/ratings/ratings_places_view_model.h"

#include <vector>

#include "game/models/gameplay/modules/alliances/note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/rating/rating_settings.h"
#include "game/models/gameplay/modules/rating/rating_wrapper.h"
#include "game/models/gameplay/user_wrapper.h"
#include "game/view_models/modules/ratings/rating_extensions.h"
#include "game/view_models/modules/ratings/rating_filter_type.h"

namespace game {
namespace {

constexpr double kRecentDays = 7;

bool IsRecent(const RatingPlace& place, base::DateTime now) {
  return (now - place.Date).TotalDays() <= kRecentDays;
}

}  // namespace

void RatingsPlacesViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto settings = _serverSettings->Get<RatingSettings>();
  if (!settings || !settings->Enabled) {
    Clear();
    return;
  }
  const auto note = model.UserNotes().Get(_userId);
  const bool isPlayer = model.HasUser() && model.User().Id() == _userId;
  if (!note && !isPlayer) {
    Clear();
    return;
  }

  std::vector<int32_t> types;
  bool inJuniors = false;
  if (isPlayer) {
    const RatingWrapperReadonly& rating = model.Rating();
    const UserRatings* ratings = rating.GetUserRating(_userId, Period);
    for (const RatingType type : RatingExtensions::GetRatingTypes()) {
      const UserRatingEntity* entity = RatingExtensions::GetRating(ratings, type);
      if (entity && RatingExtensions::IsWinnerOnPlace(*entity)) {
        types.push_back(static_cast<int32_t>(type));
      }
    }
    if (const auto* juniors = rating.GetTopJuniors(Period)) {
      for (const auto& [type, items] : *juniors) {
        for (const RatingItem& item : items) inJuniors = inJuniors || item.EntityId == _userId;
      }
    }
  } else {
    const base::DateTime now = _time->UtcNow();
    for (const RatingType type : RatingExtensions::GetRatingTypes()) {
      const auto found = note->RatingPlaces.find(static_cast<int64_t>(type));
      if (found == note->RatingPlaces.end()) continue;
      for (const RatingPlace& place : found->second) {
        if (RatingExtensions::IsWinnerOnPlace(place) && IsRecent(place, now)) {
          types.push_back(static_cast<int32_t>(type));
        }
      }
    }
    for (const auto& [type, places] : note->JuniorRatingPlaces) {
      for (const RatingPlace& place : places) inJuniors = inJuniors || IsRecent(place, now);
    }
  }
  if (inJuniors) types.push_back(static_cast<int32_t>(RatingFilterType::Juniors));
  core::CollectionSetterExtensions::Set(Places, types);
  IsEmpty.Set(types.empty());
}

void RatingsPlacesViewModel::Clear() {
  core::CollectionSetterExtensions::Set(Places, std::vector<int32_t>());
  IsEmpty.Set(true);
}

}  // namespace game
