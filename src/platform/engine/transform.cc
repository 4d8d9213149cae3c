/*
 * Works out world position, rotation and scale by walking the parent chain, and lays out UI
 * rectangles within their parents. The fields hold local values only, so a world read recurses to
 * the root each time and a moved ancestor shows at once. World setters go the other way and turn
 * the given value into the parent's space before storing it. The hierarchy lives in the owning
 * GameObject, which carries out parent and sibling changes. RectTransform setters that feed the
 * size compare the rectangle before and after the write, and a difference runs the size hook down
 * the subtree.
 */
#include "platform/engine/transform.h"

#include <algorithm>

#include "base/exceptions.h"

namespace platform::engine {

Transform* Transform::Parent() const {
  const auto parent = Owner().Parent();
  return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  GameObject& object = Owner();
  // The walk starts at `parent` itself, so an object is refused as its own parent too. It runs
  // before anything changes, so a throw leaves the hierarchy as it was.
  for (Transform* at = parent; at; at = at->Parent()) {
    if (&at->Owner() == &object) {
      throw base::InvalidOperationException("An object cannot be placed below itself.");
    }
  }
  // Read before Reparent: afterwards the same local values would be composed through the new
  // parent.
  const Vector3 position = Position();
  const Quaternion rotation = Rotation();
  const Vector3 scale = LossyScale();
  object.Reparent(parent ? &parent->Owner() : nullptr, static_cast<std::size_t>(-1));
  if (worldPositionStays) {
    // Parent() is the new parent by now, so the setters convert into its space. A world scale of 2
    // under a parent scaled by 4 is stored as 0.5; an axis on which the parent's scale is 0 is
    // stored as 0.
    SetPosition(position);
    SetRotation(rotation);
    _localScale = parent ? Unscaled(scale, parent->LossyScale()) : scale;
  }
}

std::size_t Transform::ChildCount() const { return Owner().ChildCount(); }

Transform& Transform::GetChild(std::size_t index) const {
  return Owner().GetChild(index)->GetTransform();
}

std::size_t Transform::GetSiblingIndex() const {
  const GameObject& object = Owner();
  const auto parent = object.Parent();
  // A root reports 0, whatever other roots there are.
  if (!parent) return 0;
  const auto& siblings = parent->_children;
  return static_cast<std::size_t>(std::find_if(siblings.begin(), siblings.end(),
                                               [&](const std::shared_ptr<GameObject>& sibling) {
                                                 return sibling.get() == &object;
                                               }) -
                                  siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
  GameObject& object = Owner();
  // A root has no parent to be ordered in, so the call does nothing for it.
  if (const auto parent = object.Parent()) object.Reparent(parent.get(), index);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<std::size_t>(-1)); }

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Vector3 Transform::Position() const {
  const Transform* parent = Parent();
  return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 position) {
  const Transform* parent = Parent();
  _localPosition = parent ? parent->InverseTransformPoint(position) : position;
}

Quaternion Transform::Rotation() const {
  const Transform* parent = Parent();
  return parent ? parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quaternion rotation) {
  const Transform* parent = Parent();
  // World is parent * local, so local is the parent's inverse * world; the factors do not commute.
  _localRotation = parent ? parent->Rotation().Inverse() * rotation : rotation;
}

Vector3 Transform::LossyScale() const {
  const Transform* parent = Parent();
  return parent ? Scaled(parent->LossyScale(), _localScale) : _localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  // Scale first, then rotation, then position. Local (1, 0, 0) with scale 2, a quarter turn about
  // z and position (5, 0, 0) goes through (2, 0, 0) and (0, 2, 0) to (5, 2, 0).
  return Position() + Rotation() * Scaled(LossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // Undoes TransformPoint's steps in reverse order. An axis with zero scale cannot be undone and
  // gives 0.
  return Unscaled(Rotation().Inverse() * (world - Position()), LossyScale());
}

void RectTransform::SetAnchorMin(Vector2 value) {
  const Rect before = GetRect();
  _anchorMin = value;
  Changed(before);
}

void RectTransform::SetAnchorMax(Vector2 value) {
  const Rect before = GetRect();
  _anchorMax = value;
  Changed(before);
}

void RectTransform::SetPivot(Vector2 value) {
  const Rect before = GetRect();
  _pivot = value;
  Changed(before);
}

// GetRect does not read the anchored position, so the size cannot change here and no hook is
// needed.
void RectTransform::SetAnchoredPosition(Vector2 value) { _anchoredPosition = value; }

void RectTransform::SetSizeDelta(Vector2 value) {
  const Rect before = GetRect();
  _sizeDelta = value;
  Changed(before);
}

Vector2 RectTransform::OffsetMin() const {
  return _anchoredPosition - Vector2{_sizeDelta.x * _pivot.x, _sizeDelta.y * _pivot.y};
}

Vector2 RectTransform::OffsetMax() const {
  return _anchoredPosition +
         Vector2{_sizeDelta.x * (1.0f - _pivot.x), _sizeDelta.y * (1.0f - _pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 value) {
  const Vector2 offset = value - OffsetMin();
  const Rect before = GetRect();
  // Moves the lower-left corner while OffsetMax stays. Size 100, pivot 0.5 and position 10 span
  // -40 to 60; setting the minimum to -20 gives offset 20, size 80 and position 20, which spans
  // -20 to 60.
  _sizeDelta = _sizeDelta - offset;
  _anchoredPosition =
      _anchoredPosition + Vector2{offset.x * (1.0f - _pivot.x), offset.y * (1.0f - _pivot.y)};
  Changed(before);
}

void RectTransform::SetOffsetMax(Vector2 value) {
  const Vector2 offset = value - OffsetMax();
  const Rect before = GetRect();
  _sizeDelta = _sizeDelta + offset;
  _anchoredPosition = _anchoredPosition + Vector2{offset.x * _pivot.x, offset.y * _pivot.y};
  Changed(before);
}

Vector2 RectTransform::ParentSize() const {
  const Transform* parent = Parent();
  // The cast gives null both for a root and for a plain Transform parent; the rectangle's size is
  // then the size delta alone.
  const auto* rect = dynamic_cast<const RectTransform*>(parent);
  return rect ? rect->GetRect().Size() : Vector2{};
}

Rect RectTransform::GetRect() const {
  const Vector2 parent = ParentSize();
  // A parent 400 wide with anchors 0.25 and 0.75 and a size delta of -20 gives 200 - 20 = 180;
  // with pivot 0.5 the rectangle starts at x = -90.
  const float width = parent.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x;
  const float height = parent.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y;
  return {-_pivot.x * width, -_pivot.y * height, width, height};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  const Rect rect = GetRect();
  return {TransformPoint({rect.x, rect.y, 0.0f}),
          TransformPoint({rect.x, rect.y + rect.height, 0.0f}),
          TransformPoint({rect.x + rect.width, rect.y + rect.height, 0.0f}),
          TransformPoint({rect.x + rect.width, rect.y, 0.0f})};
}

void RectTransform::Changed(Rect before) {
  // Compares sizes only, so a new pivot, which shifts x and y, runs no hook.
  if (!(GetRect().Size() == before.Size())) NotifySizeChanged(Owner());
}

void RectTransform::NotifySizeChanged(GameObject& object) {
  for (const auto& component : object.Components()) {
    if (component->IsActiveAndEnabled())
      component->Call(&Component::OnRectTransformDimensionsChange);
  }
  // Children are told without checking whether their own size changed. A child with a plain
  // Transform ends its branch, even if rectangles lie below it.
  for (const auto& child : object.Children()) {
    if (dynamic_cast<RectTransform*>(&child->GetTransform())) NotifySizeChanged(*child);
  }
}

}  // namespace platform::engine
