#pragma once

// Plays the pointer on screen points through the UI hit test, as a finger would: a press and a
// release on what lies under the point, a click when both found the same object, hovering that
// sends exit and enter as the object under the pointer changes, and a drag from a point to a
// point in equal steps that carries the dragged object, hovers the objects below it on the way
// and drops on the one under its end. Event times are the host's scaled time. Main thread.

#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/vector.h"

namespace platform::engine::test {

class PointerScript {
 public:
  // Answer whether a handler took the event; nothing under the point takes nothing.
  bool Press(Vector2 point);
  bool Release(Vector2 point);
  // A press and a release at the point, then the click when both hit the same object.
  bool Click(Vector2 point);
  // Moves the pointer: exit on the object it leaves, enter on the one it reaches.
  void Hover(Vector2 point);
  // Press at `from`, drag begin on the object a drag there moves, `steps` drag events (at least
  // one) hovering the objects under the pointer, then the release, the drop on the object under
  // `to` and the drag end. Answers whether a drag began.
  bool Drag(Vector2 from, Vector2 to, int steps = 1);

  // The object under the pointer at the last hover or drag step.
  std::shared_ptr<GameObject> Hovered() const { return _hovered.lock(); }

 private:
  PointerEventData EventAt(Vector2 point) const;
  void HoverWith(const std::shared_ptr<GameObject>& under, const PointerEventData& data);

  std::weak_ptr<GameObject> _pressed;
  std::weak_ptr<GameObject> _hovered;
  Vector2 _pressPosition;
  Vector2 _position;
};

}  // namespace platform::engine::test
