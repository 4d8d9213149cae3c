/*
 * Turns the indents into anchored positions and size deltas of layout rectangles. SafeAreaFitter
 * reads the indents at its start, shrinks its own rectangle and raises its event; an enabled
 * IgnoreSafeAreaFitter below it answers by growing its rectangle back out. The child remembers the
 * offset and size it added, so that the next fit can take them off first. Until the parent has
 * started it has no indents, and a child created earlier waits for the event.
 */
#include "plugins/screen/safe_area_fitter.h"

#include "base/exceptions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace plugins {

bool SafeAreaFitter::HasIndents() const {
  return _indents &&
         (_indents->left > 0 || _indents->right > 0 || _indents->top > 0 || _indents->bottom > 0);
}

platform::engine::RectTransform* SafeAreaFitter::SafeRect() const {
  // The flag, not the pointer, marks the lookup as done, so an object without a layout rectangle
  // is not looked up again on each call.
  if (!_safeRectLooked) {
    _safeRect = dynamic_cast<platform::engine::RectTransform*>(&GetTransform());
    _safeRectLooked = true;
  }
  return _safeRect;
}

void SafeAreaFitter::OnStart() {
  // The indents are taken before Fit, which without them returns early and raises no event.
  _indents = ScreenSafeAreas::GetIndents();
  Fit();
  Component::OnStart();
}

void SafeAreaFitter::Fit() {
  platform::engine::RectTransform* rect = SafeRect();
  if (!HasIndents() || rect == nullptr) return;
  const platform::engine::Vector2 pivot = rect->Pivot();
  const auto left = static_cast<float>(_indents->left);
  const auto right = static_cast<float>(_indents->right);
  const auto top = static_cast<float>(_indents->top);
  const auto bottom = static_cast<float>(_indents->bottom);
  // An ignored axis keeps no change and no offset: the rectangle stretches over its parent there.
  float x = 0;
  float widthChange = 0;
  float y = 0;
  float heightChange = 0;
  if (IgnoreArea != FitIgnoreType::Horizontal) {
    // The size changes around the pivot, so the position must shift to leave each edge at its own
    // indent. With left 132, right 0 and pivot 0.5, x is 66 and the width shrinks by 132: the left
    // edge moves in by 66 + 66 = 132, the right edge by 66 - 66 = 0.
    x = (1 - pivot.x) * left - pivot.x * right;
    widthChange = left + right;
  }
  if (IgnoreArea != FitIgnoreType::Vertical) {
    // Up is positive, so bottom plays the part that left has above: bottom 63, top 0 and pivot 0.5
    // give y = 31.5.
    y = (1 - pivot.y) * bottom - pivot.y * top;
    heightChange = top + bottom;
  }
  // With the anchors at the parent's corners a size delta is relative to the parent's size, so
  // -132 means 132 narrower than the parent. All four values are set outright, so a repeated fit
  // gives the same result.
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetAnchoredPosition({x, y});
  rect->SetSizeDelta({-widthChange, -heightChange});
  FitStateChangedEvent.Raise();
}

void IgnoreSafeAreaFitter::OnCreate() {
  _rect = dynamic_cast<platform::engine::RectTransform*>(&GetTransform());
  _fitter = Owner().GetComponentInParent<SafeAreaFitter>();
  if (!_fitter) throw base::InvalidOperationException(kNoFitterMessage);
  // A fitter that already has its indents may have raised its event before this component could
  // subscribe, so the fit is made here.
  if (_fitter->HasIndents()) Fit();
}

void IgnoreSafeAreaFitter::OnEnable() {
  // The stored id also guards against a second subscription, whose predecessor OnDisable could no
  // longer remove.
  if (!_fitter || _subscription) return;
  _subscription = _fitter->FitStateChangedEvent.Subscribe([this] { Fit(); });
}

void IgnoreSafeAreaFitter::OnDisable() {
  if (!_fitter || !_subscription) return;
  // The handler captures `this`, so it must not stay subscribed beyond this component's life.
  _fitter->FitStateChangedEvent.Unsubscribe(*_subscription);
  _subscription.reset();
}

void IgnoreSafeAreaFitter::Fit() {
  if (!_fitter || _rect == nullptr || !_fitter->HasIndents()) return;
  const ScreenIndents& indents = *_fitter->Indents();
  // The axis is a bit mask: Both is 3, that is 1 | 2, and runs both resizes.
  const auto axis = static_cast<int32_t>(Axis);
  if ((axis & static_cast<int32_t>(ResizeAxis::Horizontal)) != 0) ResizeHorizontally(indents);
  if ((axis & static_cast<int32_t>(ResizeAxis::Vertical)) != 0) ResizeVertically(indents);
}

void IgnoreSafeAreaFitter::ResizeHorizontally(const ScreenIndents& indents) {
  platform::engine::Vector2 position = _rect->AnchoredPosition();
  platform::engine::Vector2 size = _rect->SizeDelta();
  // Takes off what the previous fit added, leaving changes made by others in place; before the
  // first fit both values are 0.
  position.x -= _horizontalPositionOffset;
  size.x -= _horizontalExtraSize;
  const float px = _rect->Pivot().x;
  const auto left = static_cast<float>(indents.left);
  const auto right = static_cast<float>(indents.right);
  // The offset keeps the edge that should not move in place. ToLeft with left 132 and pivot 0.5
  // adds 132 to the width and -66 to the position: the left edge goes out by 132, the right edge
  // stays. FromCenter with 132 on both sides adds 264 and no offset.
  switch (HorizontalDirection) {
    case HorizontalResizeDirection::ToLeft:
      _horizontalPositionOffset = (1 - px) * -left;
      _horizontalExtraSize = left;
      break;
    case HorizontalResizeDirection::FromCenter:
      _horizontalPositionOffset = (1 - px) * -left + px * right;
      _horizontalExtraSize = left + right;
      break;
    case HorizontalResizeDirection::ToRight:
      _horizontalPositionOffset = px * right;
      _horizontalExtraSize = right;
      break;
  }
  position.x += _horizontalPositionOffset;
  size.x += _horizontalExtraSize;
  _rect->SetAnchoredPosition(position);
  _rect->SetSizeDelta(size);
}

void IgnoreSafeAreaFitter::ResizeVertically(const ScreenIndents& indents) {
  platform::engine::Vector2 position = _rect->AnchoredPosition();
  platform::engine::Vector2 size = _rect->SizeDelta();
  position.y -= _verticalPositionOffset;
  size.y -= _verticalExtraSize;
  const float py = _rect->Pivot().y;
  const auto top = static_cast<float>(indents.top);
  const auto bottom = static_cast<float>(indents.bottom);
  // Top takes the pivot's share as right does in the horizontal case. ToBottom with bottom 63 and
  // pivot 0.5 adds 63 to the height and -31.5 to the position, so the top edge stays.
  switch (VerticalDirection) {
    case VerticalResizeDirection::ToTop:
      _verticalPositionOffset = py * top;
      _verticalExtraSize = top;
      break;
    case VerticalResizeDirection::FromCenter:
      _verticalPositionOffset = py * top - (1 - py) * bottom;
      _verticalExtraSize = top + bottom;
      break;
    case VerticalResizeDirection::ToBottom:
      _verticalPositionOffset = (1 - py) * -bottom;
      _verticalExtraSize = bottom;
      break;
  }
  position.y += _verticalPositionOffset;
  size.y += _verticalExtraSize;
  _rect->SetAnchoredPosition(position);
  _rect->SetSizeDelta(size);
}

}  // namespace plugins
