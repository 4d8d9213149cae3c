/*
 * Moves scroll views to chosen items and reacts to their position. Bindings look up a
 * ScrollToPosition and hand it an item to place; swipes step through the content's children by way
 * of ScrollSmoothly's glide. The carousel selects the view nearest a centre object, pushes its
 * index to a command and eases the content towards it. The click component shows a marker while
 * tagged items lie outside the view and jumps between the two ends. Work that reads item positions
 * after a change waits in routines for the end of a frame, and the scroll and swipe handlers hold
 * their component weakly.
 */
#include "game/views/common/scroll/scroll_components.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "core/views/game_object_extensions.h"
#include "platform/engine/console.h"
#include "platform/engine/host.h"

namespace game {

using platform::engine::RectTransform;
using platform::engine::Vector2;

namespace {

// Null both without an owner and without a ScrollToPosition; the callers log either case as the
// same error.
std::shared_ptr<ScrollToPosition> FindScrollToPosition(const platform::engine::Component& binding) {
  return binding.HasOwner() ? binding.Owner().GetComponentInParent<ScrollToPosition>() : nullptr;
}

}  // namespace

// The routine reads the stored target after its wait, so of two calls in one frame the later item
// wins in both routines.
void ScrollToPosition::SetItem(const std::shared_ptr<platform::engine::GameObject>& target) {
  _targetItem = target;
  StartRoutine(SetPositionAtEndOfFrame());
}

platform::engine::Routine ScrollToPosition::SetPositionAtEndOfFrame() {
  co_yield std::make_shared<platform::engine::WaitForEndOfFrame>();
  SetPosition();
}

void ScrollToPosition::SetPosition() {
  auto target = _targetItem.Get();
  auto scrollRect = scroll.Get();
  if (!target || !scrollRect) return;
  auto* item = dynamic_cast<RectTransform*>(&target->GetTransform());
  auto box = scrollRect->content.Get();
  if (!item || !box) return;
  // The content is shifted by the distance down to the item's top edge, which the pivot locates: y
  // -300, height 100 and pivot 0.5 put that edge at -250, so the content goes to 250.
  const Vector2 wanted{
      0.0f, -(item->AnchoredPosition().y + item->SizeDelta().y * (1.0f - item->Pivot().y))};
  const auto current = box->AnchoredPosition();
  const Vector2 delta{wanted.x - current.x, wanted.y - current.y};
  // The offset is asked for a relative move, so delta has to be taken before the content is
  // placed.
  const auto offset = CalculateOffset(*scrollRect, delta);
  box->SetAnchoredPosition({wanted.x + offset.x, wanted.y + offset.y});
  // Leftover scroll velocity would carry the content away from the position just set.
  scrollRect->StopMovement();
}

platform::engine::ScrollBounds ScrollToPosition::GetBounds(
    const platform::engine::ScrollRect& scrollRect) {
  return scrollRect.ContentBounds();
}

Vector2 ScrollToPosition::CalculateOffset(const platform::engine::ScrollRect& scrollRect,
                                          Vector2 delta) {
  return scrollRect.CalculateOffset(delta);
}

// With getParent the result is the owner's grandparent, two steps up, or null when the chain ends
// sooner.
std::shared_ptr<platform::engine::GameObject> ScrollItemOf(
    const platform::engine::Component& binding, bool getParent) {
  if (!binding.HasOwner()) return nullptr;
  auto item = binding.Owner().shared_from_this();
  if (!getParent) return item;
  for (int level = 0; level < 2 && item; ++level) item = item->Parent();
  return item;
}

void BoolScrollToItemBinding::Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) {
  Property = pathwalker.FindProperty<bool>(&Path);
  subscriber.Subscribe(Property, [this] { OnChange(); });
}

// Only a true value scrolls; a change to false leaves the content where it is.
void BoolScrollToItemBinding::OnChange() {
  if (!Property || !Property->Value()) return;
  auto scroller = FindScrollToPosition(*this);
  if (!scroller) {
    platform::engine::Console::Error("Script is missing", *this);
    return;
  }
  scroller->SetItem(ScrollItemOf(*this, GetParent));
}

void TriggerScrollToItemBinding::OnInvoke() {
  // The first invocation is only recorded, so scrolling begins with the second.
  if (!_isPassedInitCall) {
    _isPassedInitCall = true;
    return;
  }
  auto scroller = FindScrollToPosition(*this);
  if (!scroller) {
    platform::engine::Console::Error("ScrollToPosition is missing", *this);
    return;
  }
  scroller->SetItem(ScrollItemOf(*this, GetParent));
}

void ScrollSmoothly::MoveToPosition(const RectTransform& from, const RectTransform& to) {
  _currentTime = 0.0f;
  _normalizedValue = 0.0f;
  const auto a = from.AnchoredPosition();
  const auto as = from.SizeDelta();
  const auto b = to.AnchoredPosition();
  const auto bs = to.SizeDelta();
  Vector2 start;
  Vector2 end;
  switch (Direction) {
    case game::MovementType::Horizontal:
      // Content position that brings the item's left edge to the start, taking the pivot as
      // centred: x 300 and width 200 give -200.
      start = {-(a.x - as.x * 0.5f), 0.0f};
      end = {-(b.x - bs.x * 0.5f), 0.0f};
      break;
    case game::MovementType::Vertical:
      // Vertically the top edge counts, half the height above the anchored position: y -300 and
      // height 200 give 200.
      start = {0.0f, -(a.y + as.y * 0.5f)};
      end = {0.0f, -(b.y + bs.y * 0.5f)};
      break;
    default:
      return;
  }
  // Two running glides would both advance the shared _currentTime and write the content's
  // position, so the old one is stopped first.
  if (IsMoving) StopRoutine(_glide);
  _glide = StartRoutine(Glide(start, end));
}

platform::engine::Routine ScrollSmoothly::Glide(Vector2 start, Vector2 end) {
  // While this is set, SnapToElement ignores swipes and a new move knows that there is a routine
  // to stop.
  IsMoving = true;
  auto place = [this](Vector2 position) {
    if (auto scrollRect = Scroll.Get()) {
      if (auto box = scrollRect->content.Get()) box->SetAnchoredPosition(position);
    }
  };
  if (!(ScrollingTime > 0.0f)) {
    // No time to glide: the end at once.
    place(end);
    IsMoving = false;
    co_return;
  }
  while (_currentTime < ScrollingTime) {
    _currentTime += platform::engine::Time::DeltaTime();
    _normalizedValue = _currentTime / ScrollingTime;
    // The last frame usually overshoots the time: with 0.5 to glide, 0.4 elapsed and a frame of
    // 0.2, the ratio 1.2 is held at 1 and the content lands on the end.
    const float t = std::clamp(_normalizedValue, 0.0f, 1.0f);
    place({start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
    co_yield {};
  }
  IsMoving = false;
}

void SnapToElement::OnEnable() {
  auto scrollRect = TargetScroll.Get();
  if (!scrollRect) return;
  auto box = scrollRect->content.Get();
  if (!box) return;
  // The list is rebuilt on each enable; children added afterwards are not seen until the next one.
  _gameObjectsCollection.clear();
  for (std::size_t i = 0; i < box->ChildCount(); ++i) {
    auto& child = box->GetChild(i);
    _gameObjectsCollection.emplace_back(
        std::static_pointer_cast<platform::engine::Transform>(child.shared_from_this()));
  }
  if (auto swipes = SwipeController.Get()) {
    // The component owns the subscription, so a strong reference in the handler would form a cycle
    // and keep the component alive.
    std::weak_ptr<platform::engine::Component> self = weak_from_this();
    _swipe = swipes->Swiped.SubscribeScoped([self](game::SwipeController::Directions direction) {
      if (auto snap = std::static_pointer_cast<SnapToElement>(self.lock()))
        snap->OnSwipe(direction);
    });
  }
}

void SnapToElement::OnDisable() {
  _swipe = {};
  _currentIndex = 0;
}

// Left steps to the next child and right to the previous one, without wrapping: three children
// allow indices 0 to 2. A swipe during a glide is dropped, not queued.
void SnapToElement::OnSwipe(game::SwipeController::Directions direction) {
  if (auto glide = ScrollToTarget.Get(); glide && glide->IsMoving) return;
  if (direction == game::SwipeController::Directions::Left) {
    // The size is made signed before subtracting, so an empty list gives -1 and fails the test
    // instead of wrapping to a huge number.
    if (_currentIndex < static_cast<int32_t>(_gameObjectsCollection.size()) - 1) MoveBy(1);
  } else if (direction == game::SwipeController::Directions::Right) {
    if (_currentIndex >= 1 && !_gameObjectsCollection.empty()) MoveBy(-1);
  }
}

// Both the current index and the one after the step must lie in the list; OnSwipe checks this, and
// nothing here does.
void SnapToElement::MoveBy(int step) {
  auto from = _gameObjectsCollection[static_cast<std::size_t>(_currentIndex)].Get();
  _currentIndex += step;
  auto to = _gameObjectsCollection[static_cast<std::size_t>(_currentIndex)].Get();
  auto glide = ScrollToTarget.Get();
  auto* fromRect = dynamic_cast<RectTransform*>(from.get());
  auto* toRect = dynamic_cast<RectTransform*>(to.get());
  if (glide && fromRect && toRect) glide->MoveToPosition(*fromRect, *toRect);
}

// Pushes on every call, even when the index is unchanged, so the command sees repeats while the
// content scrolls.
void CarouselScrollSelectorBinding::SetSelectedElementIndex(int32_t index) {
  _indexOfMinDistanceElement = index;
  if (_command) _command->Push(index);
}

void CarouselScrollSelectorBinding::RegisterPaths(core::IPathRegistrator& registrator) {
  registrator.Register(&DefaultIndexPath);
  registrator.Register(&ChangeLogoPath);
}

void CarouselScrollSelectorBinding::Bind(core::IPathwalker& pathwalker,
                                         core::ISubscriber& /*subscriber*/) {
  _property = pathwalker.FindProperty<int32_t>(&DefaultIndexPath);
  _command = pathwalker.FindCommand<int32_t>(&ChangeLogoPath);
}

void CarouselScrollSelectorBinding::OnEnabled() { StartRoutine(InitAfterTwoFrames()); }

// Waits for the end of this frame, then the next frame and its end, before the views and their
// positions are read.
platform::engine::Routine CarouselScrollSelectorBinding::InitAfterTwoFrames() {
  co_yield std::make_shared<platform::engine::WaitForEndOfFrame>();
  co_yield {};
  co_yield std::make_shared<platform::engine::WaitForEndOfFrame>();
  PerformInit();
}

void CarouselScrollSelectorBinding::PerformInit() {
  auto collection = Collection.Get();
  if (!collection) return;
  const auto& views = collection->Views();
  if (views.size() < 2) return;
  auto first = views[0].Get();
  auto second = views[1].Get();
  auto* firstRect = first ? dynamic_cast<RectTransform*>(&first->GetTransform()) : nullptr;
  auto* secondRect = second ? dynamic_cast<RectTransform*>(&second->GetTransform()) : nullptr;
  if (!firstRect || !secondRect) return;
  // The gap between the first two views stands for the whole list, which must be evenly spaced:
  // views at -100 and -250 give 150, so index 2 belongs to content position 300.
  _distanceBetweenObject =
      std::abs(secondRect->AnchoredPosition().y - firstRect->AnchoredPosition().y);
  auto scrollRect = TargetScrollRect.Get();
  if (scrollRect) {
    // Each enable runs this setup again; the check keeps it to one subscription.
    if (!_scrollChanged) {
      std::weak_ptr<platform::engine::Component> self = weak_from_this();
      _scrollChanged = scrollRect->onValueChanged().SubscribeScoped([self](Vector2 /*at*/) {
        if (auto carousel = std::static_pointer_cast<CarouselScrollSelectorBinding>(self.lock())) {
          carousel->OnScrollRectPositionChanged();
        }
      });
    }
    scrollRect->decelerationRate = DeclarationRate;
  }
  const auto count = static_cast<int64_t>(views.size());
  // Without a bound property, -1 fails the range test below.
  const int32_t index = _property ? _property->Value() : -1;
  if (index >= 0 && index < count) {
    SetSelectedElementIndex(index);
    if (auto content = Content.Get()) {
      content->SetAnchoredPosition(
          {content->AnchoredPosition().x, _distanceBetweenObject * static_cast<float>(index)});
    }
  } else {
    OnScrollRectPositionChanged();
  }
  // Until this is first set, OnScrollRectPositionChanged returns at once, so scroll events during
  // the first setup change nothing.
  _isInited = true;
}

// Each call makes at most one easing step, so the snap advances with the scroll events that lead
// here.
void CarouselScrollSelectorBinding::OnScrollRectPositionChanged() {
  auto collection = Collection.Get();
  auto center = Center.Get();
  if (!collection || !center || !_isInited) return;
  const auto& views = collection->Views();
  if (views.size() < 2) return;
  const float centerY = center->Position().y;
  float nearest = std::numeric_limits<float>::max();
  int32_t selected = 0;
  for (std::size_t i = 0; i < views.size(); ++i) {
    auto view = views[i].Get();
    // An empty slot is skipped but still counted, so the result remains an index into the views;
    // if all are empty it is 0.
    if (!view) continue;
    const float distance = std::abs(centerY - view->GetTransform().Position().y);
    // Strictly nearer only: a tie keeps the lower index.
    if (distance < nearest) {
      nearest = distance;
      selected = static_cast<int32_t>(i);
    }
  }
  SetSelectedElementIndex(selected);
  // The selection is reported during a drag too; only the snap holds off, so as not to pull
  // against the pointer.
  if (_isDragging) return;
  if (auto content = Content.Get()) {
    const auto at = content->AnchoredPosition();
    const float target = _distanceBetweenObject * static_cast<float>(selected);
    // An interpolation's factor: past 1 a long frame would overshoot the item, past 2 diverge.
    const float step =
        std::clamp(platform::engine::Time::SmoothDeltaTime() * SnapToElementSpeed, 0.0f, 1.0f);
    // Covers a share of the remaining distance: from 200 towards 300, a smoothed frame time of
    // 0.02 and a speed of 10 give a step of 0.2 and a new position of 220.
    content->SetAnchoredPosition({at.x, at.y + (target - at.y) * step});
  }
}

void CarouselScrollSelectorBinding::OnBeginDrag(const platform::engine::PointerEventData& /*d*/) {
  _isDragging = true;
}

void CarouselScrollSelectorBinding::OnEndDrag(const platform::engine::PointerEventData& /*d*/) {
  _isDragging = false;
}

void SetScrollPositionOnClick::OnEnabled() {
  auto scrollRect = TargetScrollRect.Get();
  if (!scrollRect) return;
  std::weak_ptr<platform::engine::Component> self = weak_from_this();
  _scrollChanged = scrollRect->onValueChanged().SubscribeScoped([self](Vector2 /*position*/) {
    if (auto button = std::static_pointer_cast<SetScrollPositionOnClick>(self.lock())) {
      button->GetControllerState();
    }
  });
}

// With the subscription gone, scrolling no longer updates the marker, so it is hidden instead of
// left in its last state.
void SetScrollPositionOnClick::OnDisabled() {
  _scrollChanged = {};
  if (auto marker = Controller.Get()) marker->SetActive(false);
}

void SetScrollPositionOnClick::OnInvoke() { StartRoutine(StateAfterTwoFrames()); }

platform::engine::Routine SetScrollPositionOnClick::StateAfterTwoFrames() {
  for (int frame = 0; frame < 2; ++frame) {
    co_yield std::make_shared<platform::engine::WaitForEndOfFrame>();
    if (frame == 0) co_yield {};
  }
  GetControllerState();
}

// One tagged item outside the view is enough to show the marker. Without content or a view
// rectangle nothing counts as outside, and the marker is hidden.
void SetScrollPositionOnClick::GetControllerState() {
  auto scrollRect = TargetScrollRect.Get();
  auto marker = Controller.Get();
  auto* host = platform::engine::Host::Current();
  if (!scrollRect || !marker || !host) return;
  auto box = scrollRect->content.Get();
  const auto* view = scrollRect->ViewRect();
  bool outside = false;
  if (box && view) {
    const auto rect = view->GetRect();
    for (const auto& item : host->FindObjectsWithTag(Tag)) {
      // The search goes by tag alone, so items that are not under this scroll view's content are
      // filtered out here.
      if (!core::HasInParent(&item->GetTransform(), box.get())) continue;
      // No camera: the world position is the screen point.
      const auto local = view->InverseTransformPoint(item->GetTransform().Position());
      // Tests the item's position, not its whole rectangle, and the edges count as inside: in a
      // view from -200 to 200, an item at 190 is inside even if part of it sticks out.
      if (local.x < rect.x || local.x > rect.x + rect.width || local.y < rect.y ||
          local.y > rect.y + rect.height) {
        outside = true;
        break;
      }
    }
  }
  marker->SetActive(outside);
  // Has to follow SetActive, because CorrectTarget does nothing while the marker is inactive.
  CorrectTarget(scrollRect->verticalNormalizedPosition());
}

// The flag lets the tween start once per crossing of the middle: going from 0.6 to 0.4 plays it,
// 0.3 then does nothing, and 0.7 plays it in reverse. Exactly 0.5 changes nothing.
void SetScrollPositionOnClick::CorrectTarget(float value) {
  auto marker = Controller.Get();
  if (!marker || !marker->ActiveSelf()) return;
  auto tween = TweenControllTarget.Get();
  if (value < 0.5f && _isPositionOnTop) {
    if (tween) tween->Play();
    _isPositionOnTop = false;
  } else if (value > 0.5f && !_isPositionOnTop) {
    _isPositionOnTop = true;
    if (tween) tween->PlayReverse();
  }
}

void SetScrollPositionOnClick::OnPointerClick(const platform::engine::PointerEventData& /*data*/) {
  auto scrollRect = TargetScrollRect.Get();
  if (!scrollRect) return;
  // The lower half jumps to the top and the rest to the bottom: 0.3 goes to 1, while 0.5 goes to
  // 0.
  const float jumpTo = scrollRect->verticalNormalizedPosition() < 0.5f ? 1.0f : 0.0f;
  scrollRect->setVerticalNormalizedPosition(jumpTo);
  // Turns the tween without waiting for a scroll event; if one follows with the same value, the
  // flag makes that call a no-op.
  CorrectTarget(jumpTo);
}

// Registering, binding and unbinding must test the same mask bit, so that an instance without it
// never touches the trigger path. The unqualified TriggerBinding is that bit, the qualified one
// the base class.
void ResetScrollPosition::RegisterPaths(core::IPathRegistrator& registrator) {
  if ((ExecuteMask & TriggerBinding) != 0) core::TriggerBinding::RegisterPaths(registrator);
}

void ResetScrollPosition::Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) {
  if ((ExecuteMask & TriggerBinding) != 0) core::TriggerBinding::Bind(pathwalker, subscriber);
}

void ResetScrollPosition::UnbindMembers() {
  if ((ExecuteMask & TriggerBinding) != 0) core::TriggerBinding::UnbindMembers();
}

// Independent of the trigger bit: with both bits set, the position is reset on enable and on each
// trigger.
void ResetScrollPosition::OnEnabled() {
  if ((ExecuteMask & OnEnable) == 0) return;
  if (auto scrollRect = ScrollRect.Get()) {
    scrollRect->setVerticalNormalizedPosition(VerticalNormalizedPosition);
  }
}

void ResetScrollPosition::OnInvoke() {
  if (auto scrollRect = ScrollRect.Get()) {
    scrollRect->setVerticalNormalizedPosition(VerticalNormalizedPosition);
  }
}

}  // namespace game
