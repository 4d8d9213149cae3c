#pragma once

// The pointer's hit test over the UI canvases. Canvases are walked from the one drawn last: a
// canvas drawn over the screen before any drawn by a camera, then by sorting layer, sorting order
// and the order the world lists them. A canvas takes input only through a live UiInputReceiver on
// its object. Inside a canvas the object drawn last (children after their parent, later siblings
// after earlier ones) wins among the live raycast-target graphics whose rectangle holds the point;
// a canvas group that does not block raycasts takes its subtree out, unless a group below ignores
// its parents. A nested canvas that sorts on its own is walked as a canvas of its own. Main thread.

#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/vector.h"

namespace platform::engine {

class Canvas;

struct UiRaycastHit {
  std::shared_ptr<GameObject> gameObject;
  std::shared_ptr<Canvas> canvas;
  // Where the point meets the hit rectangle's plane.
  RaycastResult result;
};

class UiRaycaster {
 public:
  // The topmost hit under the screen point (pixels, y upward); an empty hit when none.
  static UiRaycastHit Raycast(Vector2 screenPoint);
};

}  // namespace platform::engine
