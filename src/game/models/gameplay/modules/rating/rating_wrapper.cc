/*
 * Keeps the ratings cache as nested maps, which the readers search by period first and then by
 * rating type or user id. Readers return pointers into these maps, or nullptr when a key on the
 * way is absent, so a result must not outlive the guard it was read under. Writers number incoming
 * rows before merging them into a held top, while junior tops and record holders are replaced
 * rather than merged.
 */
#include "game/models/gameplay/modules/rating/rating_wrapper.h"

#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/time_service.h"
#include "logging/log.h"
#include "logging/log_manager.h"

namespace game {

namespace {

logging::ILog& RatingWrapperLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("RatingWrapper");
  return log;
}

// Looks a key up without inserting it, so reading leaves the map as it was. The result points at
// the stored value itself, not at a copy.
template <class TMap>
auto* Found(TMap& map, const typename TMap::key_type& key) {
  auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

// The map's value under the key, made empty when absent.
template <class TMap>
auto& Held(TMap& map, const typename TMap::key_type& key) {
  // Set runs for an absent key only; calling it regardless would wipe the tops or users already
  // stored under the period.
  if (!map.ContainsKey(key)) map.Set(key, typename TMap::mapped_type());
  return map.find(key)->second;
}

// The periods one user answer is split into; GetUserRating finds nothing for a period that is not
// listed here.
constexpr RatingPeriod kPeriods[] = {RatingPeriod::AllTime, RatingPeriod::ThisWeek,
                                     RatingPeriod::LastWeek};

}  // namespace

RatingWrapperReadonly::RatingWrapperReadonly(IGameplayModel& model) : GameplayWrapper(model) {}

const RatingTop* RatingWrapperReadonly::GetRatingTop(RatingPeriod period, RatingType type) const {
  const TopsByType* tops = Found(_tops, period);
  return tops ? Found(*tops, type) : nullptr;
}

const RatingItem* RatingWrapperReadonly::GetRatingItem(RatingPeriod period, RatingType type,
                                                       int64_t entityId) const {
  const RatingTop* top = GetRatingTop(period, type);
  if (!top) return nullptr;
  // A linear scan, as rows are kept in order of arrival and not sorted by entity.
  for (const RatingItem& item : top->Items) {
    if (item.EntityId == entityId) return &item;
  }
  return nullptr;
}

std::optional<int32_t> RatingWrapperReadonly::GetPosition(RatingPeriod period, RatingType type,
                                                          int64_t entityId) const {
  const RatingItem* item = GetRatingItem(period, type, entityId);
  // Empty both when the entity has no cached row and when its row carries no position.
  return item ? item->Position : std::nullopt;
}

std::optional<int64_t> RatingWrapperReadonly::GetPoints(RatingPeriod period, RatingType type,
                                                        int64_t entityId) const {
  const RatingItem* item = GetRatingItem(period, type, entityId);
  return item ? std::optional<int64_t>(item->Points) : std::nullopt;
}

const UserRatings* RatingWrapperReadonly::GetUserRating(int64_t userId, RatingPeriod period) const {
  // The arguments come as user then period, but the map is keyed by period first.
  const auto* users = Found(_userRatings, period);
  return users ? Found(*users, userId) : nullptr;
}

const RatingWrapperReadonly::JuniorsByType* RatingWrapperReadonly::GetTopJuniors(
    RatingPeriod period) const {
  return Found(_juniorRatings, period);
}

const std::vector<RatingItem>* RatingWrapperReadonly::GetTopJuniors(RatingPeriod period,
                                                                    RatingType type) const {
  const JuniorsByType* juniors = GetTopJuniors(period);
  return juniors ? Found(*juniors, type) : nullptr;
}

RatingWrapper::RatingWrapper(IGameplayModel& model) : RatingWrapperReadonly(model) {}

void RatingWrapper::Update(RatingPeriod period, const TopsByType& tops) {
  // Each slice is copied into the by-value parameter below, so numbering its rows leaves the
  // caller's map untouched.
  for (const auto& [type, slice] : tops) Update(period, type, slice);
}

void RatingWrapper::Update(RatingPeriod period, RatingType type, RatingTop slice) {
  // Zero when the slice has no positions, which sends each row to the StartPosition branch below
  // without a warning.
  const size_t positions = slice.ItemPositions ? slice.ItemPositions->size() : 0;
  if (slice.ItemPositions && positions < slice.Items.size()) {
    RatingWrapperLog().Warn(base::Format(
        "The slice of the {0} top of period {1} has {2} positions for {3} rows: the rest are "
        "numbered from its start position.",
        ToString(type), ToString(period), positions, slice.Items.size()));
  }
  // With StartPosition 5, positions {5, 9} and three rows, the rows get 5, 9 and 5 + 2 = 7.
  // Positions beyond the last row are ignored.
  for (size_t i = 0; i < slice.Items.size(); ++i) {
    slice.Items[i].Position =
        i < positions ? (*slice.ItemPositions)[i]
                      : static_cast<int32_t>(slice.StartPosition + static_cast<int64_t>(i));
  }
  // Numbering has to be finished by now: the first slice is moved into the cache whole, and later
  // ones copy Position row by row.
  TopsByType& tops = Held(_tops, period);
  RatingTop* held = Found(tops, type);
  if (!held) {
    tops.Set(type, std::move(slice));
    return;
  }
  // An empty later slice leaves the held rows alone, whereas an empty first slice is stored and
  // makes GetRatingTop return a top without rows.
  if (slice.Items.empty()) return;
  if (held->Items.empty() && !held->ItemPositions) held->ItemPositions.emplace();
  // New rows go to the end, so Items follows arrival and not place: a slice at 20 to 22 followed
  // by one at 0 to 2 is held as 20, 21, 22, 0, 1, 2. Use Position, not the index, for a row's
  // place. An entity repeated within this slice updates the row it has just appended.
  for (RatingItem& item : slice.Items) {
    RatingItem* same = nullptr;
    for (RatingItem& kept : held->Items) {
      if (kept.EntityId == item.EntityId) {
        same = &kept;
        break;
      }
    }
    if (!same) {
      held->Items.push_back(item);
      continue;
    }
    // The row keeps its index and its earlier Time; only these three fields are refreshed.
    same->ObjId = item.ObjId;
    same->Points = item.Points;
    same->Position = item.Position;
  }
}

void RatingWrapper::Update(RatingPeriod period, const RatingOutput& output) {
  if (output.Tops) Update(period, *output.Tops);
  // Runs even when the output has no tops, so notes that arrive alone are still passed on.
  Model().UserNotes().Update(output.UserNotes);
}

void RatingWrapper::UpdateJuniors(RatingPeriod period, const JuniorsByType& juniors) {
  _juniorRatings.Set(period, juniors);
}

void RatingWrapper::Update(int64_t userId, const UserRatingsOutput& output) {
  // Checked before the first write, so a missing service throws with the cached ratings unchanged.
  const std::shared_ptr<ITimeService> time = Time.Get();
  if (!time) throw base::InvalidOperationException("The ratings have no time service.");
  // Read once, so that the three periods share one stamp; GetUserRatingsCmd looks at the all-time
  // stamp alone to judge them all.
  const base::DateTime now = time->UtcNow();
  for (const RatingPeriod period : kPeriods) {
    Held(_userRatings, period).Set(userId, UserRatings::Of(output, period, now));
  }
}

void RatingWrapper::UpdateRecords(const RatingsRecords& records) {
  // Tests whether the map is present, not whether it has entries: a present but empty map does
  // replace the held records.
  if (!records.RecordsByType) return;
  _records = records;
}

void RatingWrapper::ReleaseManaged() {
  _tops.Clear();
  _userRatings.Clear();
  RatingWrapperReadonly::ReleaseManaged();
}

}  // namespace game
