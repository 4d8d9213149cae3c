#pragma once

// A rectangle mask: clips the UI below it to its own layout rectangle. As state: the rectangle in
// its local space and the mapping of world points into that space.

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector.h"

namespace platform::engine {

class RectMask2D final : public Component {
 public:
  // The layout rectangle in local space (empty without one).
  Rect MaskRect() const {
    const auto rect = Owner().GetComponent<RectTransform>();
    return rect ? rect->GetRect() : Rect{};
  }
  Vector3 WorldToLocal(Vector3 world) const { return GetTransform().InverseTransformPoint(world); }

  ENGINE_COMPONENT(RectMask2D, Component);
};

}  // namespace platform::engine
