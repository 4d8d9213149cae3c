#pragma once

// A bindable position with fractional coordinates; a coordinate moving by less than 0.001 is no
// change, and NaN on either side always is one. Main thread, as every property.

#include "core/view_models/property.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/common/vec2_double.h"
#include "game/models/common/vec2_double_ref.h"

namespace game {

class Vec2DoubleProperty final : public core::Property<Vec2Double> {
 public:
  using Property::Property;
  using Property::Set;

  // The reference form of the model; none is no change (false, nothing queued).
  bool Set(const Vec2DoubleRef* value) {
    if (value == nullptr) return false;
    return Set(Vec2Double(value->X, value->Y));
  }

 protected:
  bool IsValueDifferent(const Vec2Double& value) const override {
    return !IsEqualTo(Value().X(), value.X()) || !IsEqualTo(Value().Y(), value.Y());
  }
};

}  // namespace game
