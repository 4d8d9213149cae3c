#pragma once

// A bindable rectangle of map cells. Main thread, as every property.

#include "core/view_models/property.h"
#include "game/models/gameplay/modules/map/map_rect.h"
#include "game/models/gameplay/modules/map/map_rect_struct.h"

namespace game {

class MapRectProperty final : public core::Property<MapRectStruct> {
 public:
  using Property::Property;
  using Property::Set;

  // The reference form of the model; none is no change (false, nothing queued).
  bool Set(const MapRect* value) {
    if (value == nullptr) return false;
    return Set(MapRectStruct(*value));
  }

  // The current rectangle grown by `width` cells on every side; the property is unchanged.
  MapRect AddArea(int32_t width) const { return Value().AddArea(width).GetRect(); }

 protected:
  bool IsValueDifferent(const MapRectStruct& value) const override {
    return Value().X1 != value.X1 || Value().X2 != value.X2 || Value().Y1 != value.Y1 ||
           Value().Y2 != value.Y2;
  }
};

}  // namespace game
