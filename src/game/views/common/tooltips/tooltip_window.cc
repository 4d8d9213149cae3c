/*
 * Works out where a tooltip goes and applies it. The quarter found from the target's screen point
 * picks the body's mirroring, corner, offset and padding, and also the target edge where the
 * target point is put. Both steps need the same quarter, or body and point would end up on
 * different sides. The end-of-frame routine delays the caller's placing step and drops it if the
 * target has become inactive meanwhile.
 */
#include "game/views/common/tooltips/tooltip_window.h"

#include <utility>

#include "game/models/common/extensions/checked_conversion.h"
#include "platform/engine/game_object.h"

namespace game {

using platform::engine::RectOffset;
using platform::engine::Vector2;

// The unflipped background belongs to the top right quarter; the other three mirror it. With
// ArrowSize (20, 30) and a default left padding of 10, TopLeft gives a left padding of 30 and an
// offset of (0, 15). Unions such as Top end in the exception.
TooltipBody::BodyConfig TooltipBody::GetBodyConfig(TooltipScreenArea screenArea) const {
  const int32_t arrowWidth = TruncateToInt32(static_cast<double>(ArrowSize.x));
  const float halfArrowHeight = ArrowSize.y * 0.5f;
  RectOffset padding = DefaultPadding;
  switch (screenArea) {
    case TooltipScreenArea::TopLeft:
      padding.left += arrowWidth;
      return {FlipType::Horizontal, Vector2{0, 1}, Vector2{0, halfArrowHeight}, padding};
    case TooltipScreenArea::TopRight:
      padding.right += arrowWidth;
      return {FlipType::None, Vector2{1, 1}, Vector2{0, halfArrowHeight}, padding};
    case TooltipScreenArea::BottomLeft:
      padding.left += arrowWidth;
      return {FlipType::Both, Vector2{0, 0}, Vector2{0, -halfArrowHeight}, padding};
    case TooltipScreenArea::BottomRight:
      padding.right += arrowWidth;
      return {FlipType::Vertical, Vector2{1, 0}, Vector2{0, -halfArrowHeight}, padding};
    default:
      throw base::ArgumentOutOfRangeException("screenArea");
  }
}

void TooltipBody::Configure(TooltipScreenArea screenArea) {
  const BodyConfig config = GetBodyConfig(screenArea);
  auto background = Background.Get();
  auto rect = RectTransform.Get();
  auto layout = LayoutGroup.Get();
  // All three are checked before the first change, so a missing one leaves the body as it was.
  if (!background || !rect || !layout) throw base::NullReferenceException();
  background->SetFlip(config.FlipType);
  // Equal anchors and pivot pin a corner of the body to the same corner of its parent, without
  // stretching.
  rect->SetAnchorMin(config.BodyAnchor);
  rect->SetAnchorMax(config.BodyAnchor);
  rect->SetPivot(config.BodyAnchor);
  rect->SetAnchoredPosition(config.BodyAnchoredPosition);
  layout->Padding = config.LayoutPadding;
}

TooltipScreenArea TooltipTargetScreenArea(const platform::engine::Camera* camera,
                                          Vector2 screenCenter,
                                          const platform::engine::RectTransform& target) {
  if (camera == nullptr) throw base::NullReferenceException("Tooltip layer has no camera");
  const auto point = camera->WorldToScreenPoint(target.Position());
  if (point.x >= screenCenter.x) {
    return point.y >= screenCenter.y ? TooltipScreenArea::TopRight : TooltipScreenArea::BottomRight;
  }
  return point.y >= screenCenter.y ? TooltipScreenArea::TopLeft : TooltipScreenArea::BottomLeft;
}

void ConfigureTooltipTargetPoint(platform::engine::RectTransform& targetPoint,
                                 const platform::engine::RectTransform& target,
                                 TooltipScreenArea screenArea,
                                 const platform::engine::Camera* camera) {
  // Starting again from the target's position keeps the edge offsets below from adding up over
  // repeated calls.
  targetPoint.SetPosition(target.Position());
  const auto rect = target.GetRect();
  const bool right =
      screenArea == TooltipScreenArea::TopRight || screenArea == TooltipScreenArea::BottomRight;
  Vector2 anchored = targetPoint.AnchoredPosition();
  // A target on the right is met at its left edge: 100 wide with a centred pivot, its Min().x is
  // -50.
  anchored.x += right ? rect.Min().x : rect.Max().x;
  targetPoint.SetAnchoredPosition(anchored);
  if (camera != nullptr) {
    const float viewportY = camera->WorldToViewportPoint(targetPoint.Position()).y;
    if (viewportY < 0.0f || viewportY > 1.0f) {
      const bool top =
          screenArea == TooltipScreenArea::TopLeft || screenArea == TooltipScreenArea::TopRight;
      anchored = targetPoint.AnchoredPosition();
      anchored.y += top ? rect.Min().y : rect.Max().y;
      targetPoint.SetAnchoredPosition(anchored);
    }
  }
  if (!targetPoint.Owner().ActiveSelf()) targetPoint.Owner().SetActive(true);
}

// The parameters are taken by value because the routine outlives the call, and the target is
// resolved only after the wait, since it can vanish during it.
platform::engine::Routine ShowTooltipBodyAtEndOfFrame(
    platform::engine::ObjectRef<platform::engine::RectTransform> target,
    std::function<void()> place) {
  co_yield std::make_shared<platform::engine::WaitForEndOfFrame>();
  auto shown = target.Get();
  if (shown && shown->Owner().ActiveInHierarchy()) place();
}

}  // namespace game
