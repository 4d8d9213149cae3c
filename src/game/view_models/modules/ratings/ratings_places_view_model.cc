/*
 * Turns one player's results into badge numbers, by one of two paths: the player's own stored
 * ratings, or another player's note with its dated places. Refresh also records what it read and
 * the time span in which the result holds. Shows compares a user and note with that record, so a
 * caller can tell when a new Set would change nothing.
 */
#include "game/view_models/modules/ratings/ratings_places_view_model.h"

#include <cstdint>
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

constexpr int64_t kRecentWholeDays = 7;
constexpr double kRecentDays = kRecentWholeDays;

bool IsRecent(const RatingPlace& place, base::DateTime now) {
  // A place exactly seven days old still counts, and so does one dated after now.
  return (now - place.Date).TotalDays() <= kRecentDays;
}

// The badges read of a note: its places, both of them or neither.
bool SamePlaces(const std::shared_ptr<const UserNote>& a,
                const std::shared_ptr<const UserNote>& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  // Compares contents, so a new copy of the note that differs only in other fields is no change.
  return a->RatingPlaces == b->RatingPlaces && a->JuniorRatingPlaces == b->JuniorRatingPlaces;
}

}  // namespace

bool RatingsPlacesViewModel::Shows(int64_t userId,
                                   const std::shared_ptr<const UserNote>& note) const {
  // Checks both ids, because a Set changes _userId at once while the badges still belong to
  // _shownUserId until the next refresh.
  if (!_shownKnown || userId != _userId || userId != _shownUserId ||
      !SamePlaces(note, _shownNote) || _serverSettings->Get<RatingSettings>() != _shownSettings) {
    return false;
  }
  const base::DateTime now = _time->UtcNow();
  // The lower bound rejects the record if the clock has gone back to before the refresh.
  return _shownFrom <= now && now < _shownUntil;
}

void RatingsPlacesViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto settings = _serverSettings->Get<RatingSettings>();
  const auto note = model.UserNotes().Get(_userId);
  const bool isPlayer = model.HasUser() && model.User().Id() == _userId;
  const base::DateTime now = _time->UtcNow();
  // Recorded before the early return below, so a missing note or switched-off ratings are
  // remembered as well.
  _shownKnown = !isPlayer;
  _shownUserId = _userId;
  _shownNote = note;
  _shownSettings = settings;
  _shownFrom = now;
  // With no dated badge the result has no end.
  _shownUntil = base::DateTime::MaxValue();
  if (!settings || !settings->Enabled || (!note && !isPlayer)) {
    Clear();
    return;
  }
  // A badge counts a place of the last seven days; the first of them to age out ends the time in
  // which the badges stay.
  const auto counted = [&](const RatingPlace& place) {
    if (!IsRecent(place, now)) return false;
    const base::TimeSpan week = base::TimeSpan::FromDays(kRecentWholeDays);
    // A date within a week of the last representable one never ages out.
    if (place.Date <= base::DateTime::MaxValue() - week && place.Date + week < _shownUntil) {
      // Keeps the earliest end: for places 2 and 5 days old, the badges hold for 2 more days.
      _shownUntil = place.Date + week;
    }
    return true;
  };

  std::vector<int32_t> types;
  bool inJuniors = false;
  if (isPlayer) {
    const RatingWrapperReadonly& rating = model.Rating();
    const UserRatings* ratings = rating.GetUserRating(_userId, Period);
    for (const RatingType type : RatingExtensions::GetRatingTypes()) {
      const UserRatingEntity* entity = RatingExtensions::GetRating(ratings, type);
      // No date check here, as the period already picks the week.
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
    for (const RatingType type : RatingExtensions::GetRatingTypes()) {
      const auto found = note->RatingPlaces.find(static_cast<int64_t>(type));
      if (found == note->RatingPlaces.end()) continue;
      for (const RatingPlace& place : found->second) {
        // The winner test comes first so that a place without a badge does not shorten the span.
        // Each counted place adds a badge, so two in one activity give its number twice.
        if (RatingExtensions::IsWinnerOnPlace(place) && counted(place)) {
          types.push_back(static_cast<int32_t>(type));
        }
      }
    }
    for (const auto& [type, places] : note->JuniorRatingPlaces) {
      // The call stands first so that || cannot skip it; each junior place must be able to shorten
      // the span.
      for (const RatingPlace& place : places) inJuniors = counted(place) || inJuniors;
    }
  }
  // One badge at the end, however many junior tops the player is in.
  if (inJuniors) types.push_back(static_cast<int32_t>(RatingFilterType::Juniors));
  core::CollectionSetterExtensions::Set(Places, types);
  IsEmpty.Set(types.empty());
}

void RatingsPlacesViewModel::Clear() {
  core::CollectionSetterExtensions::Set(Places, std::vector<int32_t>());
  IsEmpty.Set(true);
}

}  // namespace game
