#pragma once

// A place inside a scene, in scene cells, as an immutable value. Equality is tolerant (each
// component within 0.001), so it is not transitive: never use it as a map key.

#include <cstdint>
#include <string>

namespace game {

class Vec2DoubleRef;
class Vec2Int;
class Vec2IntRef;

class Vec2Double {
 public:
  constexpr Vec2Double() noexcept = default;
  constexpr Vec2Double(double x, double y) noexcept : _x(x), _y(y) {}
  explicit Vec2Double(const Vec2DoubleRef& ref) noexcept;
  explicit Vec2Double(const Vec2IntRef& ref) noexcept;
  explicit Vec2Double(const Vec2Int& value) noexcept;

  constexpr double X() const noexcept { return _x; }
  constexpr double Y() const noexcept { return _y; }

  constexpr Vec2Double Clone() const noexcept { return *this; }

  double DistanceTo(const Vec2Double& other) const noexcept;

  bool Equals(const Vec2Double& other) const noexcept;

  // hash(X) * 397 XOR hash(Y) with the model's double hash.
  int32_t GetHashCode() const noexcept;

  // "X:{0},Y:{1}".
  std::string ToString() const;

  friend bool operator==(const Vec2Double& a, const Vec2Double& b) noexcept { return a.Equals(b); }

 private:
  double _x = 0.0;
  double _y = 0.0;
};

}  // namespace game
