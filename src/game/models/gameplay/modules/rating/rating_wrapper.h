#pragma once

// The ratings of the composite model, cached for the session: the tops' slices by period and
// rating type, users' ratings by period and user id, the junior tops by period, and the record
// holders. RatingWrapperReadonly reads them under the gameplay model's read guard; RatingWrapper
// stores the commands' answers under its edit guard. No events: the screens refresh from the
// commands' callbacks. Built with the gameplay model.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/modules/rating/ratings_output.h"

namespace game {

class IGameplayModel;

class RatingWrapperReadonly : public GameplayWrapper<IGameplayModel> {
 public:
  using TopsByType = base::Dictionary<RatingType, RatingTop>;
  using JuniorsByType = base::Dictionary<RatingType, std::vector<RatingItem>>;

  // Each none when nothing is cached.
  const RatingTop* GetRatingTop(RatingPeriod period, RatingType type) const;
  // The first cached row of the top for the entity.
  const RatingItem* GetRatingItem(RatingPeriod period, RatingType type, int64_t entityId) const;
  std::optional<int32_t> GetPosition(RatingPeriod period, RatingType type, int64_t entityId) const;
  std::optional<int64_t> GetPoints(RatingPeriod period, RatingType type, int64_t entityId) const;
  const UserRatings* GetUserRating(int64_t userId, RatingPeriod period) const;
  const JuniorsByType* GetTopJuniors(RatingPeriod period) const;
  const std::vector<RatingItem>* GetTopJuniors(RatingPeriod period, RatingType type) const;
  const RatingsRecords* GetRecords() const noexcept { return _records ? &*_records : nullptr; }

 protected:
  explicit RatingWrapperReadonly(IGameplayModel& model);

  base::Dictionary<RatingPeriod, TopsByType> _tops;
  base::Dictionary<RatingPeriod, base::Dictionary<int64_t, UserRatings>> _userRatings;
  base::Dictionary<RatingPeriod, JuniorsByType> _juniorRatings;
  std::optional<RatingsRecords> _records;
};

class RatingWrapper final : public RatingWrapperReadonly {
 public:
  // How long a user's fetched ratings answer for the next request.
  static constexpr base::TimeSpan UserRatingUpdateTimeout{base::TimeSpan::TicksPerMinute * 10};

  explicit RatingWrapper(IGameplayModel& model);

  // Stores each top of the map as a slice of its rating type.
  void Update(RatingPeriod period, const TopsByType& tops);
  // Numbers the slice's rows (ItemPositions, else from StartPosition; a row the positions miss
  // from StartPosition, with a warning) and stores it: the first slice becomes the top; a later
  // one updates the top's rows of its entities (ObjId, Points, Position) and appends the others.
  void Update(RatingPeriod period, RatingType type, RatingTop slice);
  // The output's tops, then its notes into the user notes.
  void Update(RatingPeriod period, const RatingOutput& output);
  // Replaces the period's junior tops whole.
  void UpdateJuniors(RatingPeriod period, const JuniorsByType& juniors);
  // The user's ratings of each period, stamped with the time service's now.
  void Update(int64_t userId, const UserRatingsOutput& output);
  // Replaces the record holders when `records` carries a map; one without keeps them.
  void UpdateRecords(const RatingsRecords& records);

 protected:
  void ReleaseManaged() override;
};

}  // namespace game
