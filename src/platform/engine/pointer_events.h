#pragma once

// The engine's pointer events on scene objects, as its UI event system hands them out: a
// component that handles a click implements IPointerClickHandler. A click given to an object goes
// to the nearest object from there up its parents that has a live click handler, and to every
// live handler on that object, in component order; a handler that throws is written to the
// console with its type and its object's path, and the others still run. A test or the headless
// client's script plays the pointer. Main thread.

#include <memory>

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector.h"

namespace platform::engine {

// What a ray cast found under the pointer.
struct RaycastResult {
  Vector3 worldPosition;
};

struct PointerEventData {
  PointerEventData() = default;
  // NOLINTNEXTLINE(google-explicit-constructor): a click time reads as its event
  PointerEventData(float time, Vector2 where = {}, Vector2 moved = {})
      : clickTime(time), position(where), delta(moved) {}

  // Seconds of game time at the click.
  float clickTime = 0.0f;
  // Screen pixels, y upward: where the pointer is, and its movement since the previous event.
  Vector2 position;
  Vector2 delta;
  // Where the pointer went down.
  Vector2 pressPosition;
  // The current ray-cast result under the pointer.
  RaycastResult pointerCurrentRaycast;
  // Whether the pointer is dragging (set for the steps after a drag's start).
  bool dragging = false;
  // The object being dragged, during a drag and at its drop; none otherwise.
  ObjectRef<GameObject> pointerDrag;
  // The camera of the press; none for a canvas drawn over the screen.
  ObjectRef<Camera> pressEventCamera;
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

// The three steps of a drag go to the nearest object up from the target with a live handler of
// their kind, as a click does.
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

// The pointer entering and leaving an object, and a drag released over it, go to the nearest
// object up from the target with a live handler of their kind, as a click does.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};

class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(const PointerEventData& eventData) = 0;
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
  // Answer whether a handler took the step.
  static bool BeginDrag(GameObject& target, const PointerEventData& eventData);
  static bool Drag(GameObject& target, const PointerEventData& eventData);
  static bool EndDrag(GameObject& target, const PointerEventData& eventData);
  // Begins a drag at `from`, moves to `to` in `steps` equal drag events (at least one) and ends
  // it there; answers whether a handler took the begin.
  static bool DragAlong(GameObject& target, Vector2 from, Vector2 to, int steps = 1);
  // Answer whether a handler took the event.
  static bool Enter(GameObject& target, const PointerEventData& eventData);
  static bool Exit(GameObject& target, const PointerEventData& eventData);
  static bool Drop(GameObject& target, const PointerEventData& eventData);
  // The object a drag begun on `target` moves: the nearest one up from it with a live drag-begin
  // handler, or none.
  static std::shared_ptr<GameObject> DragObjectFor(GameObject& target);
};

// The world point where the screen point meets the plane of `rect`. Without a camera (a canvas
// drawn over the screen) a pixel is a world unit; a camera's projection is not modelled, so with
// one it answers false.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                        const Camera* camera, Vector3& worldPoint);

}  // namespace platform::engine
