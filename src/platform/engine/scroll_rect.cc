#include "platform/engine/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/format.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"

namespace platform::engine {

RectTransform* ScrollRect::ViewRect() const {
  if (auto view = viewport.Get()) return view.get();
  return HasOwner() ? dynamic_cast<RectTransform*>(&GetTransform()) : nullptr;
}

ScrollBounds ScrollRect::ViewBounds() const {
  const auto* view = ViewRect();
  if (!view) return {};
  const auto rect = view->GetRect();
  return {rect.Min(), rect.Max()};
}

ScrollBounds ScrollRect::ContentBounds() const {
  auto box = content.Get();
  const auto* view = ViewRect();
  if (!box || !view) return {};
  if (box->Parent() == view) {
    // Laid out by its anchors inside the viewport.
    const auto viewRect = view->GetRect();
    const auto anchorMin = box->AnchorMin();
    const auto anchorMax = box->AnchorMax();
    const auto pivot = box->Pivot();
    const auto anchored = box->AnchoredPosition();
    const Vector2 pivotAt{
        viewRect.x + viewRect.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x) +
            anchored.x,
        viewRect.y + viewRect.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y) +
            anchored.y};
    const auto rect = box->GetRect();
    return {{pivotAt.x + rect.x, pivotAt.y + rect.y},
            {pivotAt.x + rect.x + rect.width, pivotAt.y + rect.y + rect.height}};
  }
  constexpr float kScrollHuge = std::numeric_limits<float>::max();
  ScrollBounds bounds{{kScrollHuge, kScrollHuge}, {-kScrollHuge, -kScrollHuge}};
  for (const auto& corner : box->GetWorldCorners()) {
    const auto local = view->InverseTransformPoint(corner);
    bounds.min = {std::min(bounds.min.x, local.x), std::min(bounds.min.y, local.y)};
    bounds.max = {std::max(bounds.max.x, local.x), std::max(bounds.max.y, local.y)};
  }
  return bounds;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  const auto view = ViewBounds();
  auto bounds = ContentBounds();
  bounds.min = {bounds.min.x + delta.x, bounds.min.y + delta.y};
  bounds.max = {bounds.max.x + delta.x, bounds.max.y + delta.y};
  if (horizontal) {
    if (view.min.x < bounds.min.x) {
      offset.x = view.min.x - bounds.min.x;
    } else if (view.max.x > bounds.max.x) {
      offset.x = view.max.x - bounds.max.x;
    }
  }
  if (vertical) {
    if (view.max.y > bounds.max.y) {
      offset.y = view.max.y - bounds.max.y;
    } else if (view.min.y < bounds.min.y) {
      offset.y = view.min.y - bounds.min.y;
    }
  }
  return offset;
}

namespace {

float ScrollAxis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

float ScrollRect::horizontalNormalizedPosition() const {
  const auto view = ViewBounds();
  const auto bounds = ContentBounds();
  const float hidden = bounds.Size().x - view.Size().x;
  if (hidden <= 0.0f) return view.min.x > bounds.min.x ? 1.0f : 0.0f;
  return (view.min.x - bounds.min.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() const {
  const auto view = ViewBounds();
  const auto bounds = ContentBounds();
  const float hidden = bounds.Size().y - view.Size().y;
  if (hidden <= 0.0f) return view.min.y > bounds.min.y ? 1.0f : 0.0f;
  return (view.min.y - bounds.min.y) / hidden;
}

void ScrollRect::setHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }

void ScrollRect::setVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  auto box = content.Get();
  if (!box) return;
  const auto view = ViewBounds();
  const auto bounds = ContentBounds();
  const float hidden = ScrollAxis(bounds.Size(), axis) - ScrollAxis(view.Size(), axis);
  const float wantedMin = ScrollAxis(view.min, axis) - value * hidden;
  const float shift = wantedMin - ScrollAxis(bounds.min, axis);
  auto position = box->AnchoredPosition();
  if (axis == 0) {
    position.x += shift;
  } else {
    position.y += shift;
  }
  box->SetAnchoredPosition(position);
}

void ScrollRect::OnBeginDrag(const PointerEventData& /*eventData*/) {
  _dragging = true;
  _velocity = {};
}

void ScrollRect::OnDrag(const PointerEventData& eventData) {
  auto box = content.Get();
  if (!box) return;
  Vector2 delta{horizontal ? eventData.delta.x : 0.0f, vertical ? eventData.delta.y : 0.0f};
  if (movementType == MovementType::Clamped) {
    const auto offset = CalculateOffset(delta);
    delta = {delta.x + offset.x, delta.y + offset.y};
  }
  const auto position = box->AnchoredPosition();
  box->SetAnchoredPosition({position.x + delta.x, position.y + delta.y});
  const float dt = Time::UnscaledDeltaTime();
  if (dt > 0.0f) _velocity = {delta.x / dt, delta.y / dt};
}

void ScrollRect::OnEndDrag(const PointerEventData& /*eventData*/) { _dragging = false; }

void ScrollRect::OnLateUpdate() {
  auto box = content.Get();
  if (!box) return;
  const float dt = Time::UnscaledDeltaTime();
  if (!_dragging && (_velocity.x != 0.0f || _velocity.y != 0.0f)) {
    if (inertia && dt > 0.0f) {
      Vector2 delta{horizontal ? _velocity.x * dt : 0.0f, vertical ? _velocity.y * dt : 0.0f};
      if (movementType == MovementType::Clamped) {
        const auto offset = CalculateOffset(delta);
        delta = {delta.x + offset.x, delta.y + offset.y};
        if (offset.x != 0.0f) _velocity.x = 0.0f;
        if (offset.y != 0.0f) _velocity.y = 0.0f;
      }
      const auto position = box->AnchoredPosition();
      box->SetAnchoredPosition({position.x + delta.x, position.y + delta.y});
      const float keep = std::pow(decelerationRate, dt);
      _velocity = {_velocity.x * keep, _velocity.y * keep};
      if (std::abs(_velocity.x) < 1.0f) _velocity.x = 0.0f;
      if (std::abs(_velocity.y) < 1.0f) _velocity.y = 0.0f;
    } else {
      _velocity = {};
    }
  }
  const auto position = box->AnchoredPosition();
  if (_hasLastPosition && position == _lastPosition) return;
  const bool first = !_hasLastPosition;
  _hasLastPosition = true;
  _lastPosition = position;
  if (!first) _onValueChanged.Raise(normalizedPosition());
}

std::string ScrollRect::ScreenTextLine() const {
  const auto position = normalizedPosition();
  return base::Format("scroll-view {0} {1} {2}", Name(), position.x, position.y);
}

}  // namespace platform::engine
