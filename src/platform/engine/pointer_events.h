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

// A press and a release go to the nearest object up from the target with a live handler of
// their kind, as a click does.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class PointerEvents {
 public:
  // Answer whether a handler took the press or the release.
  static bool Press(GameObject& target, const PointerEventData& eventData);
  static bool Release(GameObject& target, const PointerEventData& eventData);
  // Answers whether a handler took the click.
  static bool Click(GameObject& target, const PointerEventData& eventData);
  // With the current frame's time.
  static bool Click(GameObject& target);
};

}  // namespace platform::engine
