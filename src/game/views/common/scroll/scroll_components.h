#pragma once

// Components that move a scroll view's content: ScrollToPosition brings an item to the top of the
// viewport without over-scrolling (the flag and trigger bindings pick the item), ScrollSmoothly
// glides between two items' positions and SnapToElement pages through the content's children on
// swipes, ResetScrollPosition puts the vertical position back. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/view_models/command.h"
#include "core/view_models/property.h"
#include "core/views/binding.h"
#include "core/views/binding_path.h"
#include "core/views/collection_binding.h"
#include "core/views/single_binding.h"
#include "core/views/trigger_binding.h"
#include "game/views/common/tweens/swipe_controller.h"
#include "game/views/common/tweens/value_tweens.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/routines.h"
#include "platform/engine/scroll_rect.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector.h"

namespace game {

enum class MovementType : int32_t { Vertical = 0, Horizontal = 1 };

class ScrollToPosition final : public platform::engine::Component {
 public:
  platform::engine::ObjectRef<platform::engine::ScrollRect> scroll;

  // Stores the item and, at the end of the frame (the list laid out), scrolls it to the top.
  void SetItem(const std::shared_ptr<platform::engine::GameObject>& target);
  // The content's box in the viewport's space; an empty box at the origin without content.
  static platform::engine::ScrollBounds GetBounds(const platform::engine::ScrollRect& scrollRect);
  // The scroll view's clamping shift for content moved by `delta`.
  static platform::engine::Vector2 CalculateOffset(const platform::engine::ScrollRect& scrollRect,
                                                   platform::engine::Vector2 delta);

  ENGINE_COMPONENT(ScrollToPosition, Component, EF(scroll));

 private:
  platform::engine::Routine SetPositionAtEndOfFrame();
  void SetPosition();

  platform::engine::ObjectRef<platform::engine::GameObject> _targetItem;
  std::array<platform::engine::Vector3, 4> _corners{};
};

// The item of a scroll-to-item binding: its own object, or with GetParent its parent's parent.
std::shared_ptr<platform::engine::GameObject> ScrollItemOf(
    const platform::engine::Component& binding, bool getParent);

// While the flag is true, each delivery scrolls the item to the top; with no ScrollToPosition on
// the object or above, the error "Script is missing".
class BoolScrollToItemBinding final : public core::SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  bool GetParent = false;

  ENGINE_COMPONENT(BoolScrollToItemBinding, SingleBinding, EF(GetParent));

 protected:
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override { Property = nullptr; }

 private:
  void OnChange();

  std::shared_ptr<core::ViewProperty<bool>> Property;
};

// Each trigger after the delivery that follows enabling scrolls the item to the top; with no
// ScrollToPosition the error "ScrollToPosition is missing".
class TriggerScrollToItemBinding final : public core::TriggerBinding {
 public:
  bool GetParent = false;

  ENGINE_COMPONENT(TriggerScrollToItemBinding, TriggerBinding, EF(GetParent));

 protected:
  void OnDisabled() override { _isPassedInitCall = false; }
  void OnInvoke() override;

 private:
  bool _isPassedInitCall = false;
};

// Glides the content from one item's position to another's in ScrollingTime seconds of frame
// time; a time of 0 or less puts it at the end at once.
class ScrollSmoothly final : public platform::engine::Component {
 public:
  platform::engine::ObjectRef<platform::engine::ScrollRect> Scroll;
  game::MovementType Direction = game::MovementType::Vertical;
  float ScrollingTime = 1.0f;
  bool IsMoving = false;

  void MoveToPosition(const platform::engine::RectTransform& from,
                      const platform::engine::RectTransform& to);

  ENGINE_COMPONENT(ScrollSmoothly, Component, EF(Scroll), EF(Direction), EF(ScrollingTime));

 private:
  platform::engine::Routine Glide(platform::engine::Vector2 start, platform::engine::Vector2 end);

  float _currentTime = 0.0f;
  float _normalizedValue = 0.0f;
  platform::engine::RoutineHandle _glide;
};

// Pages through the content's children: a swipe to the left shows the next, to the right the
// previous; swipes during a glide are ignored.
class SnapToElement final : public platform::engine::Component {
 public:
  platform::engine::ObjectRef<platform::engine::ScrollRect> TargetScroll;
  platform::engine::ObjectRef<game::SwipeController> SwipeController;
  platform::engine::ObjectRef<ScrollSmoothly> ScrollToTarget;

  ENGINE_COMPONENT(SnapToElement, Component, EF(TargetScroll), EF(SwipeController),
                   EF(ScrollToTarget));

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnSwipe(game::SwipeController::Directions direction);
  void MoveBy(int step);

  int32_t _currentIndex = 0;
  std::vector<platform::engine::ObjectRef<platform::engine::Transform>> _gameObjectsCollection;
  base::MulticastEvent<game::SwipeController::Directions>::Subscription _swipe;
};

// A vertical list as a carousel: the item view nearest Center is selected and its index pushed
// to the command at ChangeLogoPath at every scroll change; with no drag the content settles on
// it step by step. The scroll listener is added once and removed when disabled.
class CarouselScrollSelectorBinding final : public core::Binding,
                                            public platform::engine::IBeginDragHandler,
                                            public platform::engine::IEndDragHandler {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  platform::engine::ObjectRef<platform::engine::RectTransform> Center;
  platform::engine::ObjectRef<platform::engine::RectTransform> Content;
  platform::engine::ObjectRef<platform::engine::ScrollRect> TargetScrollRect;
  float DeclarationRate = 0.135f;
  float SnapToElementSpeed = 10.0f;
  core::BindingPath DefaultIndexPath;
  core::BindingPath ChangeLogoPath;
  platform::engine::ObjectRef<core::CollectionBinding> Collection;

  int32_t SelectedElementIndex() const { return _indexOfMinDistanceElement; }
  // Stores and pushes the index without moving the content.
  void SetSelectedElementIndex(int32_t index);

  void OnBeginDrag(const platform::engine::PointerEventData& eventData) override;
  void OnEndDrag(const platform::engine::PointerEventData& eventData) override;

  ENGINE_COMPONENT(CarouselScrollSelectorBinding, Binding, EF(Center), EF(Content),
                   EF(TargetScrollRect), EF(DeclarationRate), EF(SnapToElementSpeed),
                   EF(DefaultIndexPath), EF(ChangeLogoPath), EF(Collection));

 protected:
  void RegisterPaths(core::IPathRegistrator& registrator) override;
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override { _command = nullptr; }
  void OnEnabled() override;
  void OnDisabled() override { _scrollChanged = {}; }

 private:
  platform::engine::Routine InitAfterTwoFrames();
  void PerformInit();
  void OnScrollRectPositionChanged();

  std::shared_ptr<core::ViewCommand<int32_t>> _command;
  std::shared_ptr<core::ViewProperty<int32_t>> _property;
  bool _isDragging = false;
  float _distanceBetweenObject = 0.0f;
  bool _isInited = false;
  int32_t _indexOfMinDistanceElement = 0;
  base::MulticastEvent<platform::engine::Vector2>::Subscription _scrollChanged;
};

// A jump button: shows Controller while an active item tagged Tag below the content lies outside
// the viewport, turns the arrow by its rotation tween by the half of the list shown, and on a
// click jumps to the top (from below the middle) or to the bottom.
class SetScrollPositionOnClick final : public core::TriggerBinding,
                                       public platform::engine::IPointerClickHandler {
 public:
  platform::engine::ObjectRef<platform::engine::ScrollRect> TargetScrollRect;
  platform::engine::ObjectRef<TweenRotation> TweenControllTarget;
  platform::engine::ObjectRef<platform::engine::GameObject> Controller;
  std::string Tag;

  void OnPointerClick(const platform::engine::PointerEventData& eventData) override;

  ENGINE_COMPONENT(SetScrollPositionOnClick, TriggerBinding, EF(TargetScrollRect),
                   EF(TweenControllTarget), EF(Controller), EF(Tag));

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnInvoke() override;

 private:
  platform::engine::Routine StateAfterTwoFrames();
  void GetControllerState();
  void CorrectTarget(float value);

  bool _isPositionOnTop = false;
  base::MulticastEvent<platform::engine::Vector2>::Subscription _scrollChanged;
};

// Puts the vertical normalized position back when enabled, when its trigger fires, or both.
class ResetScrollPosition final : public core::TriggerBinding {
 public:
  enum ExecuteEventMask : int32_t { OnEnable = 1, TriggerBinding = 2 };

  int32_t ExecuteMask = OnEnable;
  platform::engine::ObjectRef<platform::engine::ScrollRect> ScrollRect;
  float VerticalNormalizedPosition = 1.0f;

  ENGINE_COMPONENT(ResetScrollPosition, core::TriggerBinding, EF(ExecuteMask), EF(ScrollRect),
                   EF(VerticalNormalizedPosition));

 protected:
  void RegisterPaths(core::IPathRegistrator& registrator) override;
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override;
  void OnEnabled() override;
  void OnInvoke() override;
};

}  // namespace game
