/*
 * Holds small components that react to lifecycle, pointer and drag callbacks, mostly by switching
 * other objects on or off. Several put their work into a routine that waits for the end of the
 * frame before it reads or changes the hierarchy. Targets are held as references and resolved at
 * the moment of use, so a missing one is skipped. The event forwarder and the visibility binding
 * look things up once at startup and rely on that result in later callbacks.
 */
#include "game/views/common/widgets/small_widgets.h"

#include <memory>
#include <string>

#include "core/views/game_object_extensions.h"
#include "game/views/common/bindings/drag_drop_bindings.h"
#include "platform/engine/host.h"
#include "platform/engine/shader.h"

namespace game {

void DelayedAction::OnCreate() {
  if (DoOn == Moment::Awake) Action();
}

void DelayedAction::OnStart() {
  // Exactly one of OnStart and OnEnable starts the routine, depending on ResetOnEnable, so the
  // first activation does not run the action twice. With the flag set, each enable starts the wait
  // afresh.
  if (!ResetOnEnable) StartRoutine(Do());
}

void DelayedAction::OnEnable() {
  if (DoOn == Moment::Enable) {
    Action();
  } else if (ResetOnEnable) {
    StartRoutine(Do());
  }
}

platform::engine::Routine DelayedAction::Do() {
  switch (DoOn) {
    case Moment::Start:
      Action();
      break;
    case Moment::WaitForEndOfFrame:
      co_yield std::make_shared<platform::engine::WaitForEndOfFrame>();
      Action();
      break;
    case Moment::WaitForFrames:
      // Frames = 3 yields three times before the action; zero or a negative count runs it without
      // yielding.
      for (int32_t frame = 0; frame < Frames; ++frame) co_yield nullptr;
      Action();
      break;
    case Moment::WaitForSeconds:
      co_yield std::make_shared<platform::engine::WaitSeconds>(Seconds);
      Action();
      break;
    // Awake and Enable end here, because OnCreate and OnEnable have already run the action for
    // them.
    default:
      break;
  }
}

void DelayedActivator::Action() {
  for (const auto& target : Targets) {
    if (auto object = target.Get()) object->SetActive(!Disable);
  }
}

void SiblingActivator::Active() {
  const auto& transform = Owner().GetTransform();
  const auto idx = static_cast<int64_t>(transform.GetSiblingIndex());
  // Recomputed at each call, so it follows children being added or removed: with 4 children the
  // last index is 3. The computed value overwrites any configured SiblingIndex.
  if (OnLast) {
    const auto* parent = transform.Parent();
    SiblingIndex = parent ? static_cast<int32_t>(parent->ChildCount()) - 1 : 0;
  }
  // OnEven takes precedence over the index comparison. Indices start at 0, so the first, third and
  // fifth siblings count as even.
  const bool flag = OnEven ? idx % 2 == 0 : idx == SiblingIndex;
  // Comparing with != flips the flag when Invert is set. TargetBehaviour below gets the flag
  // unflipped.
  if (auto target = Target.Get()) target->SetActive(flag != Invert);
  if (auto behaviour = TargetBehaviour.Get()) behaviour->SetEnabled(flag);
}

void EnableAsLastSibling::OnCreate() {
  _rectTransform = std::static_pointer_cast<platform::engine::Transform>(
      Owner().GetTransform().shared_from_this());
  _isFirstEnabled = true;
}

void EnableAsLastSibling::OnEnable() {
  // The flag is cleared by the routine, not here, so enabling again before the routine has
  // finished starts another deferred move. Later enables move the object at once.
  if (_isFirstEnabled) {
    StartRoutine(MoveLastAtEndOfFrame());
  } else if (auto transform = _rectTransform.Get()) {
    transform->SetAsLastSibling();
  }
}

platform::engine::Routine EnableAsLastSibling::MoveLastAtEndOfFrame() {
  co_yield std::make_shared<platform::engine::WaitForEndOfFrame>();
  if (auto transform = _rectTransform.Get()) transform->SetAsLastSibling();
  _isFirstEnabled = false;
}

// The keywords are off while this component is enabled and are switched on when it is disabled.
// The calls are static on Shader, not tied to one material.
void EnableSetter::OnEnable() {
  for (const auto& keyword : KeyWord) platform::engine::Shader::DisableKeyword(keyword);
}

void EnableSetter::OnDisable() {
  for (const auto& keyword : KeyWord) platform::engine::Shader::EnableKeyword(keyword);
}

void OnDragImageSwapper::OnBeginDrag(const platform::engine::PointerEventData& /*eventData*/) {
  if (auto target = ActivityTarget.Get()) target->SetActive(!Invert);
}

// Puts the target back into its resting state. A pointer release with no drag before it just sets
// that state again.
void OnDragImageSwapper::OnPointerUp(const platform::engine::PointerEventData& /*eventData*/) {
  if (auto target = ActivityTarget.Get()) target->SetActive(Invert);
}

void ResetAnchor::Reset() {
  auto target = Target.Get();
  if (!target) return;
  target->SetAnchoredPosition(platform::engine::Vector2{0, 0});
  target->SetSizeDelta(platform::engine::Vector2{0, 0});
}

void SiblingIndexToText::OnEnable() {
  auto text = TextReceiver.Get();
  // The index shown is that of the parent object among its siblings, not that of this object. With
  // Shift = 1 a parent at index 2 gives "3". The text is written on enable, so a later reordering
  // shows up at the next enable.
  auto parent = Owner().Parent();
  if (!text || !parent) return;
  text->SetText(
      std::to_string(static_cast<int64_t>(parent->GetTransform().GetSiblingIndex()) + Shift));
}

void EventsProvider::OnCreate() {
  // The casts below are done once, so assigning SendToBehaviour afterwards does not redirect the
  // events. A handler stays null when the target does not implement that interface, and its events
  // are then dropped.
  _target = SendToBehaviour;
  auto target = SendToBehaviour.Get();
  if (!target) return;
  auto* component = target.get();
  _beginDragHandler = dynamic_cast<platform::engine::IBeginDragHandler*>(component);
  _dragHandler = dynamic_cast<platform::engine::IDragHandler*>(component);
  _endDragHandler = dynamic_cast<platform::engine::IEndDragHandler*>(component);
  _clickHandler = dynamic_cast<platform::engine::IPointerClickHandler*>(component);
  _downHandler = dynamic_cast<platform::engine::IPointerDownHandler*>(component);
  _upHandler = dynamic_cast<platform::engine::IPointerUpHandler*>(component);
}

template <class THandler>
THandler* EventsProvider::Live(THandler* handler) const {
  // The handler is a raw pointer into the target and would dangle once the target is gone. The
  // reference kept beside it tells whether it may still be used.
  return handler != nullptr && _target.Get() ? handler : nullptr;
}

void EventsProvider::OnBeginDrag(const platform::engine::PointerEventData& eventData) {
  if (auto* handler = Live(_beginDragHandler)) handler->OnBeginDrag(eventData);
}

void EventsProvider::OnDrag(const platform::engine::PointerEventData& eventData) {
  if (auto* handler = Live(_dragHandler)) handler->OnDrag(eventData);
}

void EventsProvider::OnEndDrag(const platform::engine::PointerEventData& eventData) {
  if (auto* handler = Live(_endDragHandler)) handler->OnEndDrag(eventData);
}

void EventsProvider::OnPointerClick(const platform::engine::PointerEventData& eventData) {
  // A click reported while the pointer is dragging is swallowed, so ending a drag over the element
  // does not also count as a click on the target.
  if (eventData.dragging) return;
  if (auto* handler = Live(_clickHandler)) handler->OnPointerClick(eventData);
}

void EventsProvider::OnPointerDown(const platform::engine::PointerEventData& eventData) {
  if (auto* handler = Live(_downHandler)) handler->OnPointerDown(eventData);
}

void EventsProvider::OnPointerUp(const platform::engine::PointerEventData& eventData) {
  if (auto* handler = Live(_upHandler)) handler->OnPointerUp(eventData);
}

void ForceUpdateClickProvider::OnEnable() {
  auto target = TargetToUpdate.Get();
  auto provider = ClickProvider.Get();
  if (target && provider) target->ForceUpdateClickProvider(*provider);
}

void ListItemVisibilityBinding::Bind(core::IPathwalker& pathwalker,
                                     core::ISubscriber& /*subscriber*/) {
  _isVisible = pathwalker.FindProperty<bool>(&IsVisible);
}

void ListItemVisibilityBinding::OnStarting() {
  auto parent = Owner().Parent();
  // Starts at the parent and stops at the nearest ancestor with a mask; a mask on this object
  // itself is not considered. The rectangle is read once here, and OnUpdate keeps testing against
  // it.
  for (auto* object = parent.get(); object; object = object->Parent().get()) {
    if (auto mask = object->GetComponent<platform::engine::RectMask2D>()) {
      _viewportMask = mask;
      _viewportRect = mask->MaskRect();
      return;
    }
  }
}

void ListItemVisibilityBinding::OnUpdate() {
  if (!IsBinded() || !_isVisible) return;
  auto item = ItemRectTransform.Get();
  if (!item) return;
  // Without a mask the item counts as not visible.
  bool visible = false;
  if (auto mask = _viewportMask.Get()) {
    const auto local = mask->WorldToLocal(item->Position());
    // Only the item's position is tested, not its extent. Lower bounds are inclusive and upper
    // ones exclusive: in a rectangle from 0 to 100, 0 is inside and 100 is outside.
    visible = local.x >= _viewportRect.x && local.x < _viewportRect.x + _viewportRect.width &&
              local.y >= _viewportRect.y && local.y < _viewportRect.y + _viewportRect.height;
  }
  // Pushing only on a change keeps subscribers from being notified at every update.
  if (visible != _isVisible->Value()) _isVisible->Push(visible);
}

void ScrollActivitySetter::OnEnable() { StartRoutine(SetActivityAtEndOfFrame()); }

platform::engine::Routine ScrollActivitySetter::SetActivityAtEndOfFrame() {
  co_yield std::make_shared<platform::engine::WaitForEndOfFrame>();
  SetActivity();
}

void ScrollActivitySetter::SetActivity() {
  auto scrollRect = TargetScrollRect.Get();
  auto* host = platform::engine::Host::Current();
  if (!scrollRect || !host) return;
  auto content = scrollRect->content.Get();
  const auto* view = scrollRect->ViewRect();
  // Stays false when the content or the view is missing, or when no tagged item lies under the
  // content, and the scroll rect is then disabled.
  bool overflows = false;
  if (content && view) {
    const auto rect = view->GetRect();
    for (const auto& item : host->FindObjectsWithTag(TargetTag)) {
      if (!core::HasInParent(&item->GetTransform(), content.get())) continue;
      // No camera: the world position is the screen point.
      const auto local = view->InverseTransformPoint(item->GetTransform().Position());
      // An item exactly on an edge still counts as inside. One position outside the view is
      // enough, so the search stops there.
      if (local.x < rect.x || local.x > rect.x + rect.width || local.y < rect.y ||
          local.y > rect.y + rect.height) {
        overflows = true;
        break;
      }
    }
  }
  scrollRect->SetEnabled(overflows);
}

void HiglightOnDrag::OnPointerEnter(const platform::engine::PointerEventData& eventData) {
  auto dragged = eventData.pointerDrag.Get();
  // Only a dragged object that carries a DragBinding lights the target; hovering without a drag
  // does nothing. Exit, drop and pointer release all clear the highlight, whichever comes first,
  // and clearing it twice does no harm.
  if (dragged && dragged->GetComponent<DragBinding>()) SetHighlight(true);
}

void HiglightOnDrag::OnPointerExit(const platform::engine::PointerEventData& /*eventData*/) {
  SetHighlight(false);
}

void HiglightOnDrag::OnDrop(const platform::engine::PointerEventData& /*eventData*/) {
  SetHighlight(false);
}

void HiglightOnDrag::OnPointerUp(const platform::engine::PointerEventData& /*eventData*/) {
  SetHighlight(false);
}

void HiglightOnDrag::SetHighlight(bool active) {
  if (auto target = ActivityTarget.Get()) target->SetActive(active);
}

}  // namespace game
