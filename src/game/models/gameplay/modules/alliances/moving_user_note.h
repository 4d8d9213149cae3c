#pragma once

// The public record of another player's journey across the world map, as the moving-user notes
// cache holds it: from one cell to another, between two scene types, departing and arriving at
// two times. A value: two notes are equal when all seven fields are.

#include <cstdint>
#include <memory>

#include "base/date_time.h"
#include "core/models/guards/hash.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "json/record.h"

namespace game {

struct MovingUserNote final {
  int64_t UserId = 0;  // the travelling player, the cache key
  std::shared_ptr<Vec2IntRef> From;
  std::shared_ptr<Vec2IntRef> To;
  SceneTypeId FromSceneTypeId = SceneTypeId::None;
  SceneTypeId ToSceneTypeId = SceneTypeId::None;
  base::DateTime Departure;
  base::DateTime Arrival;

  // The cache key.
  int64_t Id() const noexcept { return UserId; }

  // Cells by value (two missing ones equal), times exactly.
  friend bool operator==(const MovingUserNote& a, const MovingUserNote& b) noexcept {
    return a.UserId == b.UserId && Vec2IntRef::Equals(a.From.get(), b.From.get()) &&
           Vec2IntRef::Equals(a.To.get(), b.To.get()) && a.FromSceneTypeId == b.FromSceneTypeId &&
           a.ToSceneTypeId == b.ToSceneTypeId && a.Departure == b.Departure &&
           a.Arrival == b.Arrival;
  }

  // The fields in declaration order through the model hash's builder.
  int32_t GetHashCode() const {
    return core::Hash::Of(UserId)
        .With(From)
        .With(To)
        .With(FromSceneTypeId)
        .With(ToSceneTypeId)
        .With(Departure)
        .With(Arrival);
  }

  JSON_RECORD(MovingUserNote, JF(UserId, "u"), JF(From, "f"), JF(To, "t"), JF(FromSceneTypeId, "o"),
              JF(ToSceneTypeId, "p"), JF(Departure, "d"), JF(Arrival, "a"));
};

}  // namespace game
