#pragma once

// The life of a notification toast: enabled, it grows open with a size tween, stays for a few
// seconds, shrinks closed and raises OnDisplayFinished, which its owner answers by closing the
// toast's window; a swipe in any direction closes it at once. Main thread only.

#include <cstdint>

#include "base/event_handlers.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/routines.h"

namespace game {

class SwipeController;
class TweenSizeDelta;

class NotificationBaseTween : public platform::engine::Component {
 public:
  int32_t DisplayDurationSeconds = 3;
  base::MulticastEvent<> OnDisplayFinished;
  bool IsPlayingForward = false;

  virtual void PlayForward() {}
  virtual void PlayReverse() {}

  ENGINE_COMPONENT(NotificationBaseTween, Component, EF(DisplayDurationSeconds));

 protected:
  void OnEnable() override;
  // Stops every routine of this component.
  void OnDisable() override;

  // Starts the display wait, after which the toast closes.
  void OnDisplayState();
  void CallOnDisplayFinished();

 private:
  platform::engine::Routine StartDisappearAnimation();
};

class NotificationTween final : public NotificationBaseTween {
 public:
  platform::engine::ObjectRef<TweenSizeDelta> _tween;
  platform::engine::ObjectRef<SwipeController> _swipeController;

  void PlayForward() override;
  void PlayReverse() override;

  ENGINE_COMPONENT(NotificationTween, NotificationBaseTween);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnSwiped();

  base::HandlerId _swipedHandler{};
};

}  // namespace game
