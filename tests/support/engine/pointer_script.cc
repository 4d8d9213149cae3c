#include "support/engine/pointer_script.h"

#include <algorithm>

#include "platform/engine/canvas.h"
#include "platform/engine/host.h"
#include "platform/engine/ui_raycaster.h"

namespace platform::engine::test {

PointerEventData PointerScript::EventAt(Vector2 point) const {
  PointerEventData data(static_cast<float>(Time::ScaledTimeSinceStart()), point, point - _position);
  data.pressPosition = _pressPosition;
  return data;
}

bool PointerScript::Press(Vector2 point) {
  _pressPosition = point;
  const UiRaycastHit hit = UiRaycaster::Raycast(point);
  PointerEventData data = EventAt(point);
  _position = point;
  _pressed = hit.gameObject;
  if (!hit.gameObject) return false;
  data.pointerCurrentRaycast = hit.result;
  if (hit.canvas && hit.canvas->Mode != RenderMode::ScreenSpaceOverlay) {
    data.pressEventCamera = hit.canvas->WorldCamera;
  }
  return PointerEvents::Press(*hit.gameObject, data);
}

bool PointerScript::Release(Vector2 point) {
  PointerEventData data = EventAt(point);
  _position = point;
  auto pressed = _pressed.lock();
  if (!pressed) return false;
  data.pointerCurrentRaycast = UiRaycaster::Raycast(point).result;
  return PointerEvents::Release(*pressed, data);
}

bool PointerScript::Click(Vector2 point) {
  Press(point);
  auto pressed = _pressed.lock();
  Release(point);
  const UiRaycastHit hit = UiRaycaster::Raycast(point);
  if (!pressed || hit.gameObject != pressed) return false;
  PointerEventData data = EventAt(point);
  data.pointerCurrentRaycast = hit.result;
  return PointerEvents::Click(*pressed, data);
}

void PointerScript::HoverWith(const std::shared_ptr<GameObject>& under,
                              const PointerEventData& data) {
  auto before = _hovered.lock();
  if (before == under) return;
  _hovered = under;
  if (before && before->IsAlive()) PointerEvents::Exit(*before, data);
  if (under) PointerEvents::Enter(*under, data);
}

void PointerScript::Hover(Vector2 point) {
  const UiRaycastHit hit = UiRaycaster::Raycast(point);
  PointerEventData data = EventAt(point);
  data.pointerCurrentRaycast = hit.result;
  _position = point;
  HoverWith(hit.gameObject, data);
}

bool PointerScript::Drag(Vector2 from, Vector2 to, int steps) {
  steps = std::max(steps, 1);
  Press(from);
  auto pressed = _pressed.lock();
  auto dragged = pressed ? PointerEvents::DragObjectFor(*pressed) : nullptr;
  if (!dragged) {
    Release(from);
    return false;
  }
  PointerEventData begin = EventAt(from);
  begin.pointerDrag = dragged;
  PointerEvents::BeginDrag(*dragged, begin);
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    const Vector2 next =
        i == steps ? to : Vector2{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    const UiRaycastHit hit = UiRaycaster::Raycast(next);
    PointerEventData step = EventAt(next);
    step.dragging = true;
    step.pointerDrag = dragged;
    step.pointerCurrentRaycast = hit.result;
    _position = next;
    HoverWith(hit.gameObject, step);
    if (dragged->IsAlive()) PointerEvents::Drag(*dragged, step);
  }
  const UiRaycastHit end = UiRaycaster::Raycast(to);
  PointerEventData release = EventAt(to);
  release.dragging = true;
  release.pointerDrag = dragged;
  release.pointerCurrentRaycast = end.result;
  if (pressed->IsAlive()) PointerEvents::Release(*pressed, release);
  if (end.gameObject) PointerEvents::Drop(*end.gameObject, release);
  if (dragged->IsAlive()) PointerEvents::EndDrag(*dragged, release);
  return true;
}

}  // namespace platform::engine::test
