/*
 * Sums the drag's movement from zero at its begin, keeps Direction in step with the sum, and
 * decides at the drag's end whether to raise Swiped.
 */
#include "game/views/common/tweens/swipe_controller.h"

#include <cmath>

#include "platform/engine/host.h"

namespace game {

void SwipeController::RaiseSwiped(Directions direction) { Swiped.Raise(direction); }

// The sign is ignored and the limit itself is not enough: at 100, a distance of -120 passes and
// 100 does not.
bool SwipeController::CanSwipe() const { return std::fabs(_distance) > GetMinDistanceForSwipe(); }

void SwipeController::OnBeginDrag(const platform::engine::PointerEventData& /*eventData*/) {
  _swipeTime = static_cast<float>(platform::engine::Time::ScaledTimeSinceStart());
  _distance = 0.0f;
}

void SwipeController::OnDrag(const platform::engine::PointerEventData& eventData) {
  if (Movement == Movements::Horizontal) {
    _distance += eventData.delta.x;
    // The net distance decides, not the last move: 150 right, then 30 back, is still Right at 120.
    Direction = _distance > 0.0f ? Directions::Right : Directions::Left;
  } else {
    _distance += eventData.delta.y;
    Direction = _distance > 0.0f ? Directions::Up : Directions::Down;
  }
}

void SwipeController::OnEndDrag(const platform::engine::PointerEventData& /*eventData*/) {
  if (CanSwipe()) OnSwiped(Direction);
}

void SwipeController::OnSwiped(Directions /*direction*/) {
  _distance = 0.0f;
  Swiped.Raise(Direction);
}

}  // namespace game
