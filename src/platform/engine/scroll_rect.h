#pragma once

// A scroll view: a viewport (the view's own rectangle unless set) that shows part of a content
// rectangle, scrolled by drags on its object and, with inertia, gliding on after the release.
// The value-changed event is raised in the late update of a frame in which the content moved,
// never from inside the call that moved it. Main thread only.

#include <cstdint>
#include <string>

#include "base/event_handlers.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/screen_text.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector.h"

namespace platform::engine {

// An axis-aligned box in a viewport's local space.
struct ScrollBounds {
  Vector2 min;
  Vector2 max;
  Vector2 Size() const { return {max.x - min.x, max.y - min.y}; }
};

class ScrollRect final : public Component,
                         public IScreenText,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
 public:
  enum class MovementType : int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  ObjectRef<RectTransform> content;
  ObjectRef<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  bool inertia = true;
  float decelerationRate = 0.135f;

  // Raised with the normalized position.
  base::MulticastEvent<Vector2>& onValueChanged() { return _onValueChanged; }

  Vector2 velocity() const { return _velocity; }
  void setVelocity(Vector2 value) { _velocity = value; }
  void StopMovement() { _velocity = {}; }

  // 0 at the content's left (bottom) edge, 1 at its right (top) edge; 0 for content no larger than
  // the viewport.
  float horizontalNormalizedPosition() const;
  void setHorizontalNormalizedPosition(float value);
  float verticalNormalizedPosition() const;
  void setVerticalNormalizedPosition(float value);
  Vector2 normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
  }

  // The viewport's rectangle and the content's box in the viewport's local space (content directly
  // under the viewport by its anchors, other content by its world corners); none gives an empty
  // box at the origin.
  ScrollBounds ViewBounds() const;
  ScrollBounds ContentBounds() const;
  // The shift that keeps content moved by `delta` inside the view (zero when unrestricted).
  Vector2 CalculateOffset(Vector2 delta) const;
  RectTransform* ViewRect() const;

  void OnBeginDrag(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnEndDrag(const PointerEventData& eventData) override;

  // `scroll-view List 0 0.5` (the normalized position).
  std::string ScreenTextLine() const override;

  ENGINE_COMPONENT(ScrollRect, Component, EF(content), EF(viewport), EF(horizontal), EF(vertical),
                   EF(movementType), EF(inertia), EF(decelerationRate));

 protected:
  void OnLateUpdate() override;

 private:
  void SetNormalizedPosition(float value, int axis);

  base::MulticastEvent<Vector2> _onValueChanged;
  Vector2 _velocity;
  Vector2 _lastPosition;
  bool _hasLastPosition = false;
  bool _dragging = false;
};

}  // namespace platform::engine
