#include "game/models/gameplay/modules/rating/rating_wrapper.h"

#include "json/value.h"

namespace game {

namespace {

bool CarriesAny(const json::Value& value) {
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

}  // namespace

RatingWrapperReadonly::RatingWrapperReadonly(IGameplayModel& model) : GameplayWrapper(model) {}

std::shared_ptr<const UserRatingsOutput> RatingWrapperReadonly::UserRatings(int64_t userId) const {
  auto found = _userRatings.find(userId);
  return found == _userRatings.end() ? nullptr : found->second;
}

RatingWrapper::RatingWrapper(IGameplayModel& model) : RatingWrapperReadonly(model) {}

void RatingWrapper::Update(int64_t userId, const UserRatingsOutput& output) {
  _userRatings[userId] = std::make_shared<const UserRatingsOutput>(output);
}

void RatingWrapper::UpdateRecords(const RatingsRecords& records) {
  if (!CarriesAny(records)) return;
  _records = std::make_shared<const RatingsRecords>(records);
}

}  // namespace game
