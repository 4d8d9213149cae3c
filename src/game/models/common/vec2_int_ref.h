#pragma once

// An integer cell as a mutable record of the player's data and of server messages, where it may
// be absent (a null pointer, or an empty holder). JSON: {"x": X, "y": Y}.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "json/record.h"

namespace game {

class Vec2Int;

class Vec2IntRef {
 public:
  int32_t X = 0;
  int32_t Y = 0;

  Vec2IntRef() = default;
  Vec2IntRef(int32_t x, int32_t y) : X(x), Y(y) {}

  std::shared_ptr<Vec2IntRef> Clone() const { return std::make_shared<Vec2IntRef>(X, Y); }

  // As Vec2Int's distance; a missing other throws ArgumentNullException naming "other".
  double DistanceTo(const Vec2IntRef* other) const;
  double DistanceTo(const Vec2IntRef& other) const { return DistanceTo(&other); }

  // False for a missing other, true for this very object, else both components equal.
  bool Equals(const Vec2IntRef* other) const noexcept;
  bool Equals(const Vec2Int& other) const noexcept;
  // Equality of two references that may be missing: two missing ones are equal, one missing is
  // unequal, else Equals.
  static bool Equals(const Vec2IntRef* a, const Vec2IntRef* b) noexcept;

  // X * 397 XOR Y, in 32 bits; also the record's contribution to the model hash.
  int32_t GetHashCode() const noexcept;
  int32_t CalcHash() const noexcept { return GetHashCode(); }

  // "({0}; {1})".
  std::string ToString() const;

  friend bool operator==(const Vec2IntRef& a, const Vec2IntRef& b) noexcept { return a.Equals(&b); }

  JSON_RECORD(Vec2IntRef, JF(X, "x"), JF(Y, "y"));
};

}  // namespace game
