/*
 * Builds, copies, compares and hashes the places of scene objects. The creators end in the one
 * that takes a position, which it moves in without copying; Clone copies the position first, so
 * the two places share nothing.
 */
#include "game/models/gameplay/modules/scenes/scene_object_place.h"

#include <cmath>
#include <utility>

#include "core/models/guards/hash.h"
#include "game/models/common/extensions/double_extensions.h"

namespace game {

std::shared_ptr<SceneObjectPlace> SceneObjectPlace::Create() {
  return std::make_shared<SceneObjectPlace>();
}

std::shared_ptr<SceneObjectPlace> SceneObjectPlace::Create(std::shared_ptr<Vec2DoubleRef> position,
                                                           double angle) {
  auto place = std::make_shared<SceneObjectPlace>();
  place->Position = std::move(position);
  place->Angle = angle;
  return place;
}

std::shared_ptr<SceneObjectPlace> SceneObjectPlace::Create(double x, double y, double angle) {
  return Create(std::make_shared<Vec2DoubleRef>(x, y), angle);
}

std::shared_ptr<SceneObjectPlace> SceneObjectPlace::Clone() const {
  return Create(Position ? Position->Clone() : nullptr, Angle);
}

bool SceneObjectPlace::Equals(const SceneObjectPlace* other) const noexcept {
  if (other == this) return true;
  if (!other) return false;
  // The angles are compared as plain numbers, with no wrap at a full turn: 0 and 360 differ, and a
  // NaN angle equals nothing but its own place.
  return Vec2DoubleRef::Equals(Position.get(), other->Position.get()) &&
         std::fabs(Angle - other->Angle) < kDoubleTolerance;
}

bool SceneObjectPlace::Equals(const SceneObjectPlace* a, const SceneObjectPlace* b) noexcept {
  if (a == b) return true;
  if (!a || !b) return false;
  return a->Equals(b);
}

int32_t SceneObjectPlace::GetHashCode() const noexcept {
  const auto position = static_cast<uint32_t>(Position ? Position->GetHashCode() : 0);
  // Unsigned, so that the product wraps instead of overflowing; a missing position counts as 0,
  // which leaves the angle's hash alone.
  return static_cast<int32_t>(position * 397u ^ static_cast<uint32_t>(core::Hash::Of(Angle)));
}

}  // namespace game
