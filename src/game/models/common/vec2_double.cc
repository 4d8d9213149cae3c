/*
 * Implements distance, tolerant equality, hashing and text for two vectors of doubles, an
 * immutable value and a mutable shared record. Both measure through the one file-local Distance
 * and compare through IsEqualTo, so they agree on their results. The record's pointer overloads
 * settle null and identity first, then hand the components to the overload that takes two doubles.
 */
#include "game/models/common/vec2_double.h"

#include <cmath>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/guards/hash.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/common/vec2_double_ref.h"
#include "game/models/common/vec2_int.h"
#include "game/models/common/vec2_int_ref.h"

namespace game {

namespace {

double Distance(double dx, double dy) noexcept { return std::sqrt(dx * dx + dy * dy); }

}  // namespace

Vec2Double::Vec2Double(const Vec2DoubleRef& ref) noexcept : _x(ref.X), _y(ref.Y) {}
// Widening from int32 to double is exact, so no cell coordinate is rounded here.
Vec2Double::Vec2Double(const Vec2IntRef& ref) noexcept : _x(ref.X), _y(ref.Y) {}
Vec2Double::Vec2Double(const Vec2Int& value) noexcept : _x(value.X()), _y(value.Y()) {}

double Vec2Double::DistanceTo(const Vec2Double& other) const noexcept {
  return Distance(other._x - _x, other._y - _y);
}

bool Vec2Double::Equals(const Vec2Double& other) const noexcept {
  // Each axis is checked on its own, so (0, 0) and (0.0009, 0.0009) are equal although they lie
  // about 0.0013 apart.
  return IsEqualTo(_x, other._x) && IsEqualTo(_y, other._y);
}

int32_t Vec2Double::GetHashCode() const noexcept { return core::Hash::Of(_x).With(_y); }

std::string Vec2Double::ToString() const { return base::Format("X:{0},Y:{1}", _x, _y); }

// ---- Vec2DoubleRef ----

Vec2DoubleRef::Vec2DoubleRef(const Vec2IntRef& ref) : X(ref.X), Y(ref.Y) {}
Vec2DoubleRef::Vec2DoubleRef(const Vec2Int& value) : X(value.X()), Y(value.Y()) {}

std::shared_ptr<Vec2DoubleRef> Vec2DoubleRef::ChangeX(double dx) const {
  return std::make_shared<Vec2DoubleRef>(X + dx, Y);
}
std::shared_ptr<Vec2DoubleRef> Vec2DoubleRef::ChangeY(double dy) const {
  return std::make_shared<Vec2DoubleRef>(X, Y + dy);
}
std::shared_ptr<Vec2DoubleRef> Vec2DoubleRef::WithX(double x) const {
  return std::make_shared<Vec2DoubleRef>(x, Y);
}
std::shared_ptr<Vec2DoubleRef> Vec2DoubleRef::WithY(double y) const {
  return std::make_shared<Vec2DoubleRef>(X, y);
}

double Vec2DoubleRef::DistanceTo(double x, double y) const noexcept {
  return Distance(x - X, y - Y);
}
double Vec2DoubleRef::DistanceTo(const Vec2DoubleRef* other) const {
  // This overload can throw, which is why it is not noexcept like the one that takes two doubles.
  if (other == nullptr) throw base::ArgumentNullException("other");
  return DistanceTo(other->X, other->Y);
}

bool Vec2DoubleRef::Equals(double x, double y) const noexcept {
  return IsEqualTo(X, x) && IsEqualTo(Y, y);
}
bool Vec2DoubleRef::Equals(const Vec2Double& other) const noexcept {
  return Equals(other.X(), other.Y());
}
bool Vec2DoubleRef::Equals(const Vec2DoubleRef* other) const noexcept {
  if (other == nullptr) return false;
  if (other == this) return true;
  return Equals(other->X, other->Y);
}
bool Vec2DoubleRef::Equals(const Vec2DoubleRef* a, const Vec2DoubleRef* b) noexcept {
  // With a null on either side the pointers themselves are compared: true for two nulls, false for
  // one.
  if (a == nullptr || b == nullptr) return a == b;
  return a->Equals(b);
}

int32_t Vec2DoubleRef::GetHashCode() const noexcept { return core::Hash::Of(X).With(Y); }

std::string Vec2DoubleRef::ToString() const { return base::Format("X:{0},Y:{1}", X, Y); }

}  // namespace game
