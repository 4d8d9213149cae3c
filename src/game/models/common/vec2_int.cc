/*
 * Implements integer cell arithmetic, distance, equality and hashing for an immutable value and
 * its mutable record. Sums and differences go through the wrapping helpers and the float operators
 * end in TruncateToInt32, so extreme coordinates still give a defined result. The record borrows
 * the value's distance and hash, which keeps equal cells hashing alike in both types.
 */
#include "game/models/common/vec2_int.h"

#include <cmath>

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/common/vec2_int_ref.h"

namespace game {

namespace {

// The squares of 32-bit differences are at most 2^62 each, so their sum fits 64 unsigned bits.
double IntDistance(int32_t dx, int32_t dy) noexcept {
  // Widened before multiplying: 65536 * 65536 is 2^32, which does not fit int32.
  const auto x = static_cast<int64_t>(dx);
  const auto y = static_cast<int64_t>(dy);
  // Added as unsigned because two squares of 2^62 make 2^63, one more than int64 can hold.
  return std::sqrt(
      static_cast<double>(static_cast<uint64_t>(x * x) + static_cast<uint64_t>(y * y)));
}

}  // namespace

Vec2Int::Vec2Int(const Vec2IntRef* ref) noexcept
    : _x(ref != nullptr ? ref->X : 0), _y(ref != nullptr ? ref->Y : 0) {}

Vec2Int::Vec2Int(const Vec2IntRef& ref) noexcept : _x(ref.X), _y(ref.Y) {}

Vec2Int Vec2Int::ChangeX(int32_t dx) const noexcept { return {WrappingAdd(_x, dx), _y}; }
Vec2Int Vec2Int::ChangeY(int32_t dy) const noexcept { return {_x, WrappingAdd(_y, dy)}; }

double Vec2Int::DistanceTo(const Vec2Int& other) const noexcept {
  // From X = -2147483648 to X = 2147483647 the difference wraps to -1, so the distance along that
  // axis is 1.
  return IntDistance(WrappingSub(other._x, _x), WrappingSub(other._y, _y));
}

bool Vec2Int::Equals(const Vec2IntRef* other) const noexcept {
  return other != nullptr && Equals(*other);
}
bool Vec2Int::Equals(const Vec2IntRef& other) const noexcept {
  return _x == other.X && _y == other.Y;
}

int32_t Vec2Int::GetHashCode(int32_t x, int32_t y) noexcept {
  // Unsigned arithmetic keeps an overflowing product well defined. The product is taken before the
  // XOR, so (2, 3) gives 794 ^ 3 = 793.
  return static_cast<int32_t>(static_cast<uint32_t>(x) * 397u ^ static_cast<uint32_t>(y));
}

std::string Vec2Int::ToString() const { return base::Format("X: {0}, Y: {1}", _x, _y); }

Vec2Int operator+(const Vec2Int& a, const Vec2Int& b) noexcept {
  return {WrappingAdd(a._x, b._x), WrappingAdd(a._y, b._y)};
}
Vec2Int operator-(const Vec2Int& a, const Vec2Int& b) noexcept {
  return {WrappingSub(a._x, b._x), WrappingSub(a._y, b._y)};
}
Vec2Int operator+(const Vec2Int& a, int32_t n) noexcept {
  return {WrappingAdd(a._x, n), WrappingAdd(a._y, n)};
}
Vec2Int operator-(const Vec2Int& a, int32_t n) noexcept {
  return {WrappingSub(a._x, n), WrappingSub(a._y, n)};
}
Vec2Int operator*(const Vec2Int& a, float f) noexcept {
  // A float holds 24 significant bits, so a component of 16777217 is rounded to 16777216 before
  // the product. 5 * 0.5 gives 2 and -5 * 0.5 gives -2.
  float x = static_cast<float>(a._x) * f;
  float y = static_cast<float>(a._y) * f;
  return {TruncateToInt32(x), TruncateToInt32(y)};
}
Vec2Int operator/(const Vec2Int& a, float f) noexcept {
  float x = static_cast<float>(a._x) / f;
  float y = static_cast<float>(a._y) / f;
  return {TruncateToInt32(x), TruncateToInt32(y)};
}

// ---- Vec2IntRef ----

double Vec2IntRef::DistanceTo(const Vec2IntRef* other) const {
  if (other == nullptr) throw base::ArgumentNullException("other");
  return Vec2Int(*this).DistanceTo(Vec2Int(*other));
}

bool Vec2IntRef::Equals(const Vec2IntRef* other) const noexcept {
  if (other == nullptr) return false;
  if (other == this) return true;
  return X == other->X && Y == other->Y;
}
bool Vec2IntRef::Equals(const Vec2Int& other) const noexcept {
  return X == other.X() && Y == other.Y();
}
bool Vec2IntRef::Equals(const Vec2IntRef* a, const Vec2IntRef* b) noexcept {
  if (a == nullptr || b == nullptr) return a == b;
  return a->Equals(b);
}

int32_t Vec2IntRef::GetHashCode() const noexcept { return Vec2Int::GetHashCode(X, Y); }

std::string Vec2IntRef::ToString() const { return base::Format("({0}; {1})", X, Y); }

}  // namespace game
