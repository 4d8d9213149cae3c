#pragma once

// The place of an object: its parent and children (kept by the object), sibling order, and local
// position, rotation and scale, composed through the parent chain into world values. Every
// object has exactly one, its first component; RectTransform, the UI's layout rectangle, takes a
// plain transform's place when added. Main thread only.

#include <array>
#include <cstddef>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/vector.h"

namespace platform::engine {

class Transform : public Component {
 public:
  // The parent's transform, or none for a root.
  Transform* Parent() const;
  // Moves the object under `parent` (none: a root in no scene), last among its new siblings. With
  // `worldPositionStays` its world position, rotation and scale are kept, else its local ones. A
  // parent inside the object's own subtree is InvalidOperationException.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  std::size_t ChildCount() const;
  // ArgumentOutOfRangeException past the last child.
  Transform& GetChild(std::size_t index) const;
  std::size_t GetSiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling();

  Vector3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(Vector3 position) { _localPosition = position; }
  Quaternion LocalRotation() const { return _localRotation; }
  void SetLocalRotation(Quaternion rotation) { _localRotation = rotation; }
  Vector3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vector3 scale) { _localScale = scale; }

  Vector3 Position() const;
  void SetPosition(Vector3 position);
  Quaternion Rotation() const;
  void SetRotation(Quaternion rotation);
  // The product of the scales up the chain.
  Vector3 LossyScale() const;

  // Local to world and back, through the chain.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  // The editor's fields.
  Vector3 _localPosition;
  Quaternion _localRotation;
  Vector3 _localScale = Vector3::One();

  ENGINE_COMPONENT(Transform, Component, EFN("localPosition", _localPosition),
                   EFN("localRotation", _localRotation), EFN("localScale", _localScale));
};

// The layout rectangle of a UI object within its parent's rectangle: the anchors (fractions of
// the parent's rectangle), the pivot (a fraction of its own), the anchored position (of the pivot
// from the anchors' reference point) and the size delta (the size beyond the anchors' span).
class RectTransform final : public Transform {
 public:
  Vector2 AnchorMin() const { return _anchorMin; }
  void SetAnchorMin(Vector2 value);
  Vector2 AnchorMax() const { return _anchorMax; }
  void SetAnchorMax(Vector2 value);
  Vector2 Pivot() const { return _pivot; }
  void SetPivot(Vector2 value);
  Vector2 AnchoredPosition() const { return _anchoredPosition; }
  void SetAnchoredPosition(Vector2 value);
  Vector2 SizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vector2 value);
  // The lower-left and upper-right corners' offsets from their anchors.
  Vector2 OffsetMin() const;
  void SetOffsetMin(Vector2 value);
  Vector2 OffsetMax() const;
  void SetOffsetMax(Vector2 value);

  // The rectangle in its own space (the pivot at the origin): the parent's rectangle (zero size
  // when the parent has none) spanned by the anchors, plus the size delta.
  Rect GetRect() const;
  // Lower left, upper left, upper right, lower right, in world space.
  std::array<Vector3, 4> GetWorldCorners() const;

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _anchoredPosition;
  Vector2 _sizeDelta{100.0f, 100.0f};

  ENGINE_COMPONENT(RectTransform, Transform, EFN("anchorMin", _anchorMin),
                   EFN("anchorMax", _anchorMax), EFN("pivot", _pivot),
                   EFN("anchoredPosition", _anchoredPosition), EFN("sizeDelta", _sizeDelta));

 private:
  Vector2 ParentSize() const;
  // Runs the size-change hook of this object's components, and below, when rectangles changed.
  void Changed(Rect before);
  static void NotifySizeChanged(GameObject& object);
};

}  // namespace platform::engine
