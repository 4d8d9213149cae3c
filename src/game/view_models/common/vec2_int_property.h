#pragma once

// A bindable map cell. Main thread, as every property.

#include "core/view_models/property.h"
#include "game/models/common/vec2_int.h"
#include "game/models/common/vec2_int_ref.h"

namespace game {

class Vec2IntProperty final : public core::Property<Vec2Int> {
 public:
  using Property::Property;
  using Property::Set;

  // The reference form of the model; none is no change (false, nothing queued).
  bool Set(const Vec2IntRef* value) {
    if (value == nullptr) return false;
    return Set(Vec2Int(value->X, value->Y));
  }

 protected:
  bool IsValueDifferent(const Vec2Int& value) const override {
    return Value().X() != value.X() || Value().Y() != value.Y();
  }
};

}  // namespace game
