/*
 * Runs a toast as a chain of callbacks: enabling starts the forward tween, its end starts the
 * display wait, the wait ends in the reverse tween, and the end of that raises OnDisplayFinished.
 * A swipe jumps straight to the reverse step. IsPlayingForward lets that step run once for each
 * forward play, whichever trigger comes first.
 */
#include "game/views/common/tweens/notification_tween.h"

#include <memory>

#include "base/exceptions.h"
#include "game/views/common/tweens/swipe_controller.h"
#include "game/views/common/tweens/value_tweens.h"
#include "platform/engine/game_object.h"

namespace game {

void NotificationBaseTween::OnEnable() { PlayForward(); }

// Cancels a display wait still pending, so it cannot start the reverse tween on a disabled toast.
void NotificationBaseTween::OnDisable() { StopAllRoutines(); }

void NotificationBaseTween::OnDisplayState() { StartRoutine(StartDisappearAnimation()); }

platform::engine::Routine NotificationBaseTween::StartDisappearAnimation() {
  // The wait counts from the end of the opening tween, not from enabling.
  co_yield std::make_shared<platform::engine::WaitSeconds>(
      static_cast<float>(DisplayDurationSeconds));
  PlayReverse();
}

void NotificationBaseTween::CallOnDisplayFinished() { OnDisplayFinished.Raise(); }

void NotificationTween::OnCreate() {
  _swipeController = Owner().GetComponent<SwipeController>();
  _tween = Owner().GetComponent<TweenSizeDelta>();
  if (_tween) _tween->Stop();
}

void NotificationTween::OnEnable() {
  PlayForward();
  if (!_swipeController) throw base::NullReferenceException();
  // The handler holds a weak pointer, so the subscription does not keep this component alive.
  std::weak_ptr<NotificationTween> weak =
      std::static_pointer_cast<NotificationTween>(shared_from_this());
  _swipedHandler = _swipeController->Swiped.Subscribe([weak](SwipeController::Directions) {
    if (auto self = weak.lock()) self->OnSwiped();
  });
}

void NotificationTween::OnDisable() {
  NotificationBaseTween::OnDisable();
  // A default id means that there is no subscription to remove, as when OnEnable threw before
  // subscribing.
  if (_swipedHandler == base::HandlerId{}) return;
  if (auto controller = _swipeController.Target()) controller->Swiped.Unsubscribe(_swipedHandler);
  _swipedHandler = base::HandlerId{};
}

void NotificationTween::PlayForward() {
  if (!_tween) throw base::NullReferenceException();
  IsPlayingForward = true;
  std::weak_ptr<NotificationTween> weak =
      std::static_pointer_cast<NotificationTween>(shared_from_this());
  _tween->AddOnFinished([weak] {
    if (auto self = weak.lock()) self->OnDisplayState();
  });
  _tween->Play();
}

void NotificationTween::OnSwiped() { PlayReverse(); }

void NotificationTween::PlayReverse() {
  // The flag stays true through the display wait. After a swipe in that time the wait still runs
  // out, and its call returns here.
  if (!IsPlayingForward) return;
  if (!_tween) throw base::NullReferenceException();
  IsPlayingForward = false;
  _tween->Stop();
  // Drops the forward callback; otherwise the end of the reverse tween would start another display
  // wait.
  _tween->ClearSubscribers();
  std::weak_ptr<NotificationTween> weak =
      std::static_pointer_cast<NotificationTween>(shared_from_this());
  _tween->AddOnFinished(
      [weak] {
        if (auto self = weak.lock()) self->CallOnDisplayFinished();
      },
      true);
  _tween->PlayReverse();
}

}  // namespace game
