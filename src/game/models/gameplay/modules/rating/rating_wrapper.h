#pragma once

// The ratings of the composite model: the players' own ratings by user id and the record
// holders. Built with the gameplay model; used under its edit guard.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/modules/rating/ratings_output.h"

namespace game {

class RatingWrapper final : public GameplayWrapper<IGameplayModel> {
 public:
  explicit RatingWrapper(IGameplayModel& model) : GameplayWrapper(model) {}

  // Replaces the player's ratings of every kind with those of `output`.
  void Update(int64_t userId, const UserRatingsOutput& output) {
    _userRatings[userId] = std::make_shared<const UserRatingsOutput>(output);
  }
  // Replaces the record holders when `records` carries any; an empty record keeps them.
  void UpdateRecords(const RatingsRecords& records) {
    if (!CarriesAny(records)) return;
    _records = std::make_shared<const RatingsRecords>(records);
  }

  // The player's ratings, or none.
  std::shared_ptr<const UserRatingsOutput> UserRatings(int64_t userId) const {
    auto found = _userRatings.find(userId);
    return found == _userRatings.end() ? nullptr : found->second;
  }
  // The record holders, or none.
  const std::shared_ptr<const RatingsRecords>& Records() const noexcept { return _records; }

 private:
  static bool CarriesAny(const json::Value& value) {
    switch (value.GetKind()) {
      case json::Value::Kind::Null:
        return false;
      case json::Value::Kind::Object:
        return !value.AsObject().empty();
      case json::Value::Kind::Array:
        return !value.AsArray().empty();
      default:
        return true;
    }
  }

  std::unordered_map<int64_t, std::shared_ptr<const UserRatingsOutput>> _userRatings;
  std::shared_ptr<const RatingsRecords> _records;
};

}  // namespace game
