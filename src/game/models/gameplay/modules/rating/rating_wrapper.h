#pragma once

// The ratings of the composite model: the players' own ratings by user id and the record
// holders. RatingWrapperReadonly holds and reads them under the gameplay model's read guard;
// RatingWrapper writes them under its edit guard. Built with the gameplay model.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/modules/rating/ratings_output.h"

namespace game {

class IGameplayModel;

class RatingWrapperReadonly : public GameplayWrapper<IGameplayModel> {
 public:
  // The player's ratings, or none.
  std::shared_ptr<const UserRatingsOutput> UserRatings(int64_t userId) const;
  // The record holders, or none.
  const std::shared_ptr<const RatingsRecords>& Records() const noexcept { return _records; }

 protected:
  explicit RatingWrapperReadonly(IGameplayModel& model);

  std::unordered_map<int64_t, std::shared_ptr<const UserRatingsOutput>> _userRatings;
  std::shared_ptr<const RatingsRecords> _records;
};

class RatingWrapper final : public RatingWrapperReadonly {
 public:
  explicit RatingWrapper(IGameplayModel& model);

  // Replaces the player's ratings of every kind with those of `output`.
  void Update(int64_t userId, const UserRatingsOutput& output);
  // Replaces the record holders when `records` carries any; an empty record keeps them.
  void UpdateRecords(const RatingsRecords& records);
};

}  // namespace game
