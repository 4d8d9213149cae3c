#pragma once

// A place inside a scene, in scene cells, as a mutable record of the player's data (key "p" of a
// place) and of server messages, where it may be absent (a null pointer, or an empty holder).
// JSON: {"x": X, "y": Y}. Equality is tolerant (each component within 0.001).

#include <cstdint>
#include <memory>
#include <string>

#include "json/record.h"

namespace game {

class Vec2Double;
class Vec2Int;
class Vec2IntRef;

class Vec2DoubleRef {
 public:
  double X = 0.0;
  double Y = 0.0;

  Vec2DoubleRef() = default;
  Vec2DoubleRef(double x, double y) : X(x), Y(y) {}
  explicit Vec2DoubleRef(const Vec2IntRef& ref);
  explicit Vec2DoubleRef(const Vec2Int& value);

  std::shared_ptr<Vec2DoubleRef> Clone() const { return std::make_shared<Vec2DoubleRef>(X, Y); }
  // New references; the receiver is unchanged.
  std::shared_ptr<Vec2DoubleRef> ChangeX(double dx) const;
  std::shared_ptr<Vec2DoubleRef> ChangeY(double dy) const;
  std::shared_ptr<Vec2DoubleRef> WithX(double x) const;
  std::shared_ptr<Vec2DoubleRef> WithY(double y) const;

  double DistanceTo(double x, double y) const noexcept;
  // A missing other throws ArgumentNullException naming "other".
  double DistanceTo(const Vec2DoubleRef* other) const;
  double DistanceTo(const Vec2DoubleRef& other) const { return DistanceTo(&other); }

  bool Equals(double x, double y) const noexcept;
  bool Equals(const Vec2Double& other) const noexcept;
  // False for a missing other, true for this very object, else both components within 0.001.
  bool Equals(const Vec2DoubleRef* other) const noexcept;
  // Equality of two references that may be missing: two missing ones are equal, one missing is
  // unequal, else Equals.
  static bool Equals(const Vec2DoubleRef* a, const Vec2DoubleRef* b) noexcept;

  // hash(X) * 397 XOR hash(Y) with the model's double hash.
  int32_t GetHashCode() const noexcept;

  // "X:{0},Y:{1}".
  std::string ToString() const;

  friend bool operator==(const Vec2DoubleRef& a, const Vec2DoubleRef& b) noexcept {
    return a.Equals(&b);
  }

  JSON_RECORD(Vec2DoubleRef, JF(X, "x"), JF(Y, "y"));
};

}  // namespace game
