#pragma once

// Where a scene object stands: its position in scene cells and its angle in degrees (walls use
// 0, 90, 180 and 270). Equality is tolerant (each coordinate and the angle within 0.001), so a
// place is no key for a hash set or map: two equal places may hash differently.

#include <cstdint>
#include <memory>

#include "game/models/common/vec2_double_ref.h"
#include "json/record.h"

namespace game {

struct SceneObjectPlace final {
  std::shared_ptr<Vec2DoubleRef> Position;
  double Angle = 0;

  // A place without position.
  static std::shared_ptr<SceneObjectPlace> Create();
  // The given position itself, not a copy.
  static std::shared_ptr<SceneObjectPlace> Create(std::shared_ptr<Vec2DoubleRef> position,
                                                  double angle = 0);
  static std::shared_ptr<SceneObjectPlace> Create(double x, double y, double angle = 0);

  double X() const noexcept { return Position ? Position->X : 0; }
  double Y() const noexcept { return Position ? Position->Y : 0; }

  // A new place with a copy of the position.
  std::shared_ptr<SceneObjectPlace> Clone() const;

  // True for this very place, false for a missing other; else both positions equal (each
  // coordinate within 0.001; two missing positions are equal) and the angles less than 0.001
  // apart.
  bool Equals(const SceneObjectPlace* other) const noexcept;
  // Two missing places are equal, one missing is not, else Equals.
  static bool Equals(const SceneObjectPlace* a, const SceneObjectPlace* b) noexcept;

  // The position's hash times 397, XOR the angle's hash.
  int32_t GetHashCode() const noexcept;
  // The model hash has no rule of its own for a place: its equality hash.
  int32_t CalcHash() const noexcept { return GetHashCode(); }

  friend bool operator==(const SceneObjectPlace& a, const SceneObjectPlace& b) noexcept {
    return a.Equals(&b);
  }

  JSON_RECORD(SceneObjectPlace, JF(Position, "p"), JF(Angle, "a"));
};

}  // namespace game
