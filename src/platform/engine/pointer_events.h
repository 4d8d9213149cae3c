#pragma once

// The engine's pointer events on scene objects, as its UI event system hands them out: a
// component that handles a click implements IPointerClickHandler. A click given to an object goes
// to the nearest object from there up its parents that has a live click handler, and to every
// live handler on that object, in component order; a handler that throws is written to the
// console with its type and its object's path, and the others still run. A test or the headless
// client's script plays the pointer. Main thread.

#include "platform/engine/game_object.h"

namespace platform::engine {

struct PointerEventData {
  // Seconds of game time at the click.
  float clickTime = 0.0f;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

class PointerEvents {
 public:
  // Answers whether a handler took the click.
  static bool Click(GameObject& target, const PointerEventData& eventData);
  // With the current frame's time.
  static bool Click(GameObject& target);
};

}  // namespace platform::engine
