#pragma once

// Small behaviours templates put on objects without code: an action after a delay, sibling
// order and numbering, a reset rect, global shader keywords switched with the object, and an
// object shown while dragging. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/view_models/property.h"
#include "core/views/binding.h"
#include "core/views/binding_path.h"
#include "game/views/common/colors/button_renderer_highlight.h"
#include "game/views/modules/world_map/map_item_base_binding.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/rect_mask.h"
#include "platform/engine/routines.h"
#include "platform/engine/scroll_rect.h"
#include "platform/engine/text.h"
#include "platform/engine/transform.h"

namespace game {

// Runs Action() at a moment: at wake, at each enable, or measured from the start of its delayed
// routine, which starts at the first start or, with ResetOnEnable, at each enable.
class DelayedAction : public platform::engine::Component {
 public:
  enum class Moment : int32_t {
    Awake = 0,
    Start = 1,
    Enable = 2,
    WaitForEndOfFrame = 3,
    FixedUpdate = 4,
    WaitForFrames = 5,
    WaitForSeconds = 6,
  };

  Moment DoOn = Moment::Awake;
  float Seconds = 1.0f;
  int32_t Frames = 1;
  bool ResetOnEnable = false;

  ENGINE_COMPONENT(DelayedAction, Component, EF(DoOn), EF(Seconds), EF(Frames), EF(ResetOnEnable));

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  // The delayed routine.
  virtual platform::engine::Routine Do();
  virtual void Action() = 0;
};

// Activates its targets, or deactivates them with Disable.
class DelayedActivator final : public DelayedAction {
 public:
  std::vector<platform::engine::ObjectRef<platform::engine::GameObject>> Targets;
  bool Disable = false;

  ENGINE_COMPONENT(DelayedActivator, DelayedAction, EF(Targets), EF(Disable));

 protected:
  void Action() override;
};

// At wake, switches a target by the object's place among its siblings.
class SiblingActivator final : public platform::engine::Component {
 public:
  platform::engine::ObjectRef<platform::engine::Component> TargetBehaviour;
  platform::engine::ObjectRef<platform::engine::GameObject> Target;
  int32_t SiblingIndex = 0;
  bool OnLast = false;
  bool OnEven = false;
  bool Invert = false;

  void Active();

  ENGINE_COMPONENT(SiblingActivator, Component, EF(TargetBehaviour), EF(Target), EF(SiblingIndex),
                   EF(OnLast), EF(OnEven), EF(Invert));

 protected:
  void OnCreate() override { Active(); }
};

// Moves its object last among its siblings: at the end of the frame of its first enable, at once
// later.
class EnableAsLastSibling final : public platform::engine::Component {
 public:
  ENGINE_COMPONENT(EnableAsLastSibling, Component);

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  platform::engine::Routine MoveLastAtEndOfFrame();

  platform::engine::ObjectRef<platform::engine::Transform> _rectTransform;
  bool _isFirstEnabled = true;
};

// Global shader keywords off while the object is enabled, on while it is disabled.
class EnableSetter final : public platform::engine::Component {
 public:
  std::vector<std::string> KeyWord;

  ENGINE_COMPONENT(EnableSetter, Component, EF(KeyWord));

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// A drag shows ActivityTarget (hides it with Invert); a release turns that around.
class OnDragImageSwapper final : public platform::engine::Component,
                                 public platform::engine::IBeginDragHandler,
                                 public platform::engine::IPointerUpHandler {
 public:
  platform::engine::ObjectRef<platform::engine::GameObject> ActivityTarget;
  bool Invert = false;

  void OnBeginDrag(const platform::engine::PointerEventData& eventData) override;
  void OnPointerUp(const platform::engine::PointerEventData& eventData) override;

  ENGINE_COMPONENT(OnDragImageSwapper, Component, EF(ActivityTarget), EF(Invert));
};

// Puts the target's anchored position and size delta at zero at each enable.
class ResetAnchor final : public platform::engine::Component {
 public:
  platform::engine::ObjectRef<platform::engine::RectTransform> Target;

  void Reset();

  ENGINE_COMPONENT(ResetAnchor, Component, EF(Target));

 protected:
  void OnEnable() override { Reset(); }
};

// Shows the sibling index of its parent object plus Shift at each enable.
class SiblingIndexToText final : public platform::engine::Component {
 public:
  platform::engine::ObjectRef<platform::engine::Text> TextReceiver;
  int32_t Shift = 0;

  ENGINE_COMPONENT(SiblingIndexToText, Component, EF(TextReceiver), EF(Shift));

 protected:
  void OnEnable() override;
};

// Forwards the pointer events it receives to SendToBehaviour's handlers of the same kinds, taken
// when it wakes; a click only when the pointer is not dragging.
class EventsProvider final : public platform::engine::Component,
                             public platform::engine::IBeginDragHandler,
                             public platform::engine::IDragHandler,
                             public platform::engine::IEndDragHandler,
                             public platform::engine::IPointerClickHandler,
                             public platform::engine::IPointerDownHandler,
                             public platform::engine::IPointerUpHandler {
 public:
  platform::engine::ObjectRef<platform::engine::Component> SendToBehaviour;

  void OnBeginDrag(const platform::engine::PointerEventData& eventData) override;
  void OnDrag(const platform::engine::PointerEventData& eventData) override;
  void OnEndDrag(const platform::engine::PointerEventData& eventData) override;
  void OnPointerClick(const platform::engine::PointerEventData& eventData) override;
  void OnPointerDown(const platform::engine::PointerEventData& eventData) override;
  void OnPointerUp(const platform::engine::PointerEventData& eventData) override;

  ENGINE_COMPONENT(EventsProvider, Component, EF(SendToBehaviour));

 protected:
  void OnCreate() override;

 private:
  // The handler of that kind of the live target taken at wake; none once it is gone.
  template <class THandler>
  THandler* Live(THandler* handler) const;

  platform::engine::ObjectRef<platform::engine::Component> _target;
  platform::engine::IBeginDragHandler* _beginDragHandler = nullptr;
  platform::engine::IDragHandler* _dragHandler = nullptr;
  platform::engine::IEndDragHandler* _endDragHandler = nullptr;
  platform::engine::IPointerClickHandler* _clickHandler = nullptr;
  platform::engine::IPointerDownHandler* _downHandler = nullptr;
  platform::engine::IPointerUpHandler* _upHandler = nullptr;
};

// At each enable, after the end of that frame: TargetScrollRect is enabled when an active object
// tagged TargetTag below its content has its position outside the viewport's screen rectangle,
// disabled when all lie inside or there are none.
class ScrollActivitySetter final : public platform::engine::Component {
 public:
  platform::engine::ObjectRef<platform::engine::ScrollRect> TargetScrollRect;
  std::string TargetTag;

  ENGINE_COMPONENT(ScrollActivitySetter, Component, EF(TargetScrollRect), EF(TargetTag));

 protected:
  void OnEnable() override;

 private:
  platform::engine::Routine SetActivityAtEndOfFrame();
  void SetActivity();
};

// Shows ActivityTarget while the pointer is over the object during a drag of an object carrying a
// DragBinding; hides it on exit, drop, release and disable.
class HiglightOnDrag final : public platform::engine::Component,
                             public platform::engine::IPointerEnterHandler,
                             public platform::engine::IPointerExitHandler,
                             public platform::engine::IDropHandler,
                             public platform::engine::IPointerUpHandler {
 public:
  platform::engine::ObjectRef<platform::engine::GameObject> ActivityTarget;

  void OnPointerEnter(const platform::engine::PointerEventData& eventData) override;
  void OnPointerExit(const platform::engine::PointerEventData& eventData) override;
  void OnDrop(const platform::engine::PointerEventData& eventData) override;
  void OnPointerUp(const platform::engine::PointerEventData& eventData) override;

  ENGINE_COMPONENT(HiglightOnDrag, Component, EF(ActivityTarget));

 protected:
  void OnDisable() override { SetHighlight(false); }

 private:
  void SetHighlight(bool active);
};

// At each enable, when both are set, hands ClickProvider to the map item TargetToUpdate.
class ForceUpdateClickProvider final : public platform::engine::Component {
 public:
  platform::engine::ObjectRef<MapItemBaseBinding> TargetToUpdate;
  platform::engine::ObjectRef<ButtonRendererHighlight> ClickProvider;

  ENGINE_COMPONENT(ForceUpdateClickProvider, Component, EF(TargetToUpdate), EF(ClickProvider));

 protected:
  void OnEnable() override;
};

// Pushes whether the item's pivot lies inside the nearest rectangle mask above it (taken when the
// binding starts) to the flag at IsVisible, once per change. Without a mask the item is not
// visible.
class ListItemVisibilityBinding final : public core::Binding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  core::BindingPath IsVisible;
  platform::engine::ObjectRef<platform::engine::RectTransform> ItemRectTransform;

  ENGINE_COMPONENT(ListItemVisibilityBinding, Component, EF(IsVisible), EF(ItemRectTransform));

 protected:
  void RegisterPaths(core::IPathRegistrator& registrator) override {
    registrator.Register(&IsVisible);
  }
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override { _isVisible = nullptr; }
  void OnStarting() override;
  void OnUpdate() override;

 private:
  std::shared_ptr<core::ViewProperty<bool>> _isVisible;
  platform::engine::ObjectRef<platform::engine::RectMask2D> _viewportMask;
  platform::engine::Rect _viewportRect;
};

}  // namespace game
