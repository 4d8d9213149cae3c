#pragma once

// An integer cell or size (world-map cells, tiled-map sizes) as an immutable value. Sums wrap
// around in 32 bits; the products and quotients with a float go through single precision and the
// checked conversion. A "missing reference" is a null pointer.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace game {

class Vec2IntRef;

class Vec2Int {
 public:
  static const Vec2Int Zero;

  constexpr Vec2Int() noexcept = default;
  constexpr Vec2Int(int32_t x, int32_t y) noexcept : _x(x), _y(y) {}
  // The reference's components; a missing reference gives (0, 0).
  explicit Vec2Int(const Vec2IntRef* ref) noexcept;
  explicit Vec2Int(const Vec2IntRef& ref) noexcept;

  constexpr int32_t X() const noexcept { return _x; }
  constexpr int32_t Y() const noexcept { return _y; }

  Vec2Int ChangeX(int32_t dx) const noexcept;
  Vec2Int ChangeY(int32_t dy) const noexcept;
  constexpr Vec2Int WithX(int32_t x) const noexcept { return {x, _y}; }
  constexpr Vec2Int WithY(int32_t y) const noexcept { return {_x, y}; }

  // sqrt(dx * dx + dy * dy). The differences wrap in 32 bits as the platform's do; the sum of
  // their squares is taken in 64 bits, so it never overflows.
  double DistanceTo(const Vec2Int& other) const noexcept;

  constexpr bool Equals(const Vec2Int& other) const noexcept {
    return _x == other._x && _y == other._y;
  }
  // False for a missing reference.
  bool Equals(const Vec2IntRef* other) const noexcept;
  bool Equals(const Vec2IntRef& other) const noexcept;

  // X * 397 XOR Y, in 32 bits.
  int32_t GetHashCode() const noexcept { return GetHashCode(_x, _y); }
  static int32_t GetHashCode(int32_t x, int32_t y) noexcept;

  // "X: {0}, Y: {1}".
  std::string ToString() const;

  friend constexpr bool operator==(const Vec2Int& a, const Vec2Int& b) noexcept {
    return a.Equals(b);
  }
  // A missing reference is never equal.
  friend bool operator==(const Vec2Int& a, const Vec2IntRef* b) noexcept { return a.Equals(b); }
  friend bool operator==(const Vec2Int& a, const Vec2IntRef& b) noexcept { return a.Equals(b); }

  friend Vec2Int operator+(const Vec2Int& a, const Vec2Int& b) noexcept;
  friend Vec2Int operator-(const Vec2Int& a, const Vec2Int& b) noexcept;
  friend Vec2Int operator+(const Vec2Int& a, int32_t n) noexcept;
  friend Vec2Int operator-(const Vec2Int& a, int32_t n) noexcept;
  // Each component as a float times (or divided by) f in single precision, truncated toward
  // zero; a result outside int32 gives INT32_MIN.
  friend Vec2Int operator*(const Vec2Int& a, float f) noexcept;
  friend Vec2Int operator/(const Vec2Int& a, float f) noexcept;

 private:
  int32_t _x = 0;
  int32_t _y = 0;
};

inline constexpr Vec2Int Vec2Int::Zero{0, 0};

}  // namespace game

template <>
struct std::hash<game::Vec2Int> {
  size_t operator()(const game::Vec2Int& v) const noexcept {
    return static_cast<uint32_t>(v.GetHashCode());
  }
};
