/*
 * Drives a tween through its run and tells its subscribers. The Play and PlayReverse overloads
 * store their arguments in the tween's fields and end in StartTween, which drops the run in
 * progress and starts Run as a routine on the component. Run passes a fraction to TweenValue,
 * which the concrete tweens override. Direction, routine handle and callback lists are shared by
 * these steps, and callbacks may call back into the tween, so the order in which this state is
 * written matters.
 */
#include "game/views/common/tweens/tweener.h"

#include <algorithm>
#include <utility>

#include "base/exceptions.h"
#include "platform/engine/console.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"

namespace game {

using platform::engine::Routine;
using platform::engine::Time;
using platform::engine::Vector3;

Vector3 TweenLerp(Vector3 from, Vector3 to, float t) {
  // A curve that overshoots to 1.2 therefore still ends at `to`.
  return TweenLerpUnclamped(from, to, std::clamp(t, 0.0f, 1.0f));
}

Vector3 TweenLerpUnclamped(Vector3 from, Vector3 to, float t) {
  return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
}

TweenRunner::TweenRunner(platform::engine::Component& container)
    : m_CoroutineContainer(
          std::static_pointer_cast<platform::engine::Component>(container.shared_from_this())) {}

void TweenRunner::StartTween(ITween* tween, bool forward) {
  auto host = m_CoroutineContainer.Get();
  if (!host) {
    platform::engine::Console::Warning(
        "Coroutine container not configured... did you forget to call Init?");
    return;
  }
  // Comes before the activity check, so an old run also ends when the new one only applies its end
  // value.
  StopRun();
  if (!host->HasOwner() || !host->Owner().ActiveInHierarchy()) {
    tween->TweenValue(forward ? 1.0f : 0.0f);
    return;
  }
  // Set before StartRoutine, because the first step runs inside that call and already reads it.
  // With a duration of zero a one-time run even finishes there, so its finish callbacks come
  // before the start callbacks below.
  _forward = forward;
  m_Tween = host->StartRoutine(Run(tween));
  CallStartCallbacks();
}

// Forgets the handle even when the host is gone, and calls no finish callbacks. Without a run in
// progress it changes nothing.
void TweenRunner::StopRun() {
  if (m_Tween) {
    if (auto host = m_CoroutineContainer.Get()) host->StopRoutine(m_Tween);
    m_Tween = {};
  }
  _running = false;
}

void TweenRunner::StopTweener(ITween* /*tween*/) { StopRun(); }

void TweenRunner::Reset(ITween* tween) {
  // Stopping first keeps a later step of the run from overwriting the 0 applied below.
  StopRun();
  if (tween) tween->TweenValue(0.0f);
}

void TweenRunner::TweenImmediately(ITween* tween, float percent) {
  if (!tween) throw base::ArgumentNullException("info", "Argument 'info' is null.");
  tween->TweenValue(percent);
}

void TweenRunner::AddOnStart(const std::shared_ptr<TweenerDelegate>& entry) {
  if (std::find(_startCallbacks.begin(), _startCallbacks.end(), entry) == _startCallbacks.end()) {
    _startCallbacks.push_back(entry);
  }
}

void TweenRunner::AddOnFinished(const std::shared_ptr<TweenerDelegate>& entry) {
  if (std::find(_finishCallbacks.begin(), _finishCallbacks.end(), entry) ==
      _finishCallbacks.end()) {
    _finishCallbacks.push_back(entry);
  }
}

void TweenRunner::ClearSubscribers() {
  _startCallbacks.clear();
  _finishCallbacks.clear();
}

// Walks the live list by index instead of by iterator, because a callback may add entries or clear
// the list while it runs.
void TweenRunner::CallStartCallbacks() {
  // The entries present now; those added by a callback run from the next start.
  std::size_t remaining = _startCallbacks.size();
  std::size_t index = 0;
  while (remaining > 0 && index < _startCallbacks.size()) {
    --remaining;
    // The copied pointer keeps the entry alive even if its own callback clears the list.
    std::shared_ptr<TweenerDelegate> entry = _startCallbacks[index];
    if (entry->Callback) entry->Callback();
    if (entry->OneShot) {
      // Searched for again, since the callback may have changed the list in the meantime.
      auto found = std::find(_startCallbacks.begin(), _startCallbacks.end(), entry);
      if (found != _startCallbacks.end()) {
        _startCallbacks.erase(found);
        continue;  // the next entry moved into this place
      }
    }
    ++index;
  }
}

void TweenRunner::CallFinishCallbacks() {
  if (_finishCallbacks.empty()) return;
  // A copy is walked, so an entry added by a callback waits for the next finish, and clearing the
  // list in a callback does not cut this pass short.
  const std::vector<std::shared_ptr<TweenerDelegate>> entries = _finishCallbacks;
  for (const auto& entry : entries) {
    // Removed before its callback runs, so a new run that starts and finishes inside the callback
    // does not call it again.
    if (entry->OneShot) {
      auto found = std::find(_finishCallbacks.begin(), _finishCallbacks.end(), entry);
      if (found != _finishCallbacks.end()) _finishCallbacks.erase(found);
    }
    if (entry->Callback) entry->Callback();
  }
}

Routine TweenRunner::Run(ITween* tween) {
  // Without a target no value is applied and no finish callback runs, though StartTween still
  // calls the start callbacks.
  if (!tween->ValidTarget()) co_return;
  _running = true;
  float elapsed = 0.0f;
  for (;;) {
    // The first step already counts one frame: with a duration of 0.1 and a frame of 0.025 the
    // first fraction is 0.25 forward or 0.75 backward. The duration is read again at each step, so
    // a change takes effect during the run.
    elapsed += tween->IgnoreTimeScale() ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    const float duration = tween->Duration();
    // A duration of zero, below it or NaN is complete at once.
    const bool timed = duration > 0.0f;
    const float p = timed ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
    tween->TweenValue(_forward ? p : 1.0f - p);
    if (!timed || elapsed >= duration) {
      switch (tween->TweenStyle()) {
        case TweenStyle::Once:
          _running = false;
          tween->TweenValue(_forward ? 1.0f : 0.0f);
          // Cleared before the callbacks, so that a Play called from one of them does not try to
          // stop the routine it is running in.
          m_Tween = {};
          CallFinishCallbacks();
          co_return;
        case TweenStyle::Loop:
          // Time beyond the end is dropped: at 0.12 of a 0.1 run, the extra 0.02 does not carry
          // over into the next round.
          elapsed = 0.0f;
          break;
        case TweenStyle::PingPong:
          elapsed = 0.0f;
          // The next leg starts at the end just reached. The style is read at the end of each leg,
          // so switching to Once lets the run finish with the current one.
          _forward = !_forward;
          break;
      }
    }
    co_yield {};
  }
}

TweenRunner& Tweener::Runner() {
  // Made here and not in a constructor, because TweenRunner calls shared_from_this, which needs a
  // shared_ptr that already owns the component.
  if (!_runner) _runner = std::make_unique<TweenRunner>(*this);
  return *_runner;
}

void Tweener::Play() { Runner().StartTween(this, true); }
void Tweener::PlayReverse() { Runner().StartTween(this, false); }

void Tweener::Play(Vector3 to) {
  // The value stays in the field, so a later Play() without arguments runs to the same end.
  _to = to;
  Play();
}

void Tweener::Play(Vector3 from, Vector3 to) {
  _from = from;
  _to = to;
  Play();
}

void Tweener::Play(float duration, Vector3 to) {
  _to = to;
  _duration = duration;
  Play();
}

void Tweener::Play(float duration, Vector3 from, Vector3 to) {
  _from = from;
  Play(duration, to);
}

void Tweener::PlayReverse(float duration, Vector3 to) {
  _to = to;
  _duration = duration;
  PlayReverse();
}

void Tweener::PlayReverse(float duration, Vector3 from, Vector3 to) {
  _from = from;
  _to = to;
  _duration = duration;
  PlayReverse();
}

void Tweener::Stop() { Runner().StopTweener(this); }
void Tweener::Reset() { Runner().Reset(this); }
void Tweener::TweenImmediately(float percent) { Runner().TweenImmediately(this, percent); }

void Tweener::AddOnStart(std::function<void()> callback, bool oneShot) {
  Runner().AddOnStart(
      std::make_shared<TweenerDelegate>(TweenerDelegate{oneShot, std::move(callback)}));
}

void Tweener::AddOnFinished(std::function<void()> callback, bool oneShot) {
  Runner().AddOnFinished(
      std::make_shared<TweenerDelegate>(TweenerDelegate{oneShot, std::move(callback)}));
}

void Tweener::ClearSubscribers() { Runner().ClearSubscribers(); }

bool Tweener::IsActive() const {
  return IsActiveAndEnabled() && HasOwner() && Owner().ActiveInHierarchy();
}

float Tweener::GetEvaluatedValue(float value) const {
  return Curve.Length() > 0 ? Curve.Evaluate(value) : value;
}

void Tweener::OnEnable() {
  if (RunType == TweenRunType::OnEnable) Play();
}

void Tweener::OnStart() {
  if (RunType == TweenRunType::OnStart) StartRoutine(PlayAfterStartDelay());
}

Routine Tweener::PlayAfterStartDelay() {
  // The wait is a routine of its own and not a run, so Running() does not turn true because of it.
  co_yield std::make_shared<platform::engine::WaitSeconds>(_startDelay);
  Play();
}

void Tweener::OnDisable() {
  if (!ResetOnDisable) return;
  // Stop leaves the value where it is; a subclass that wants the start value back restores it
  // after calling this method. Repeating callbacks are dropped too and must be added again.
  Stop();
  ClearSubscribers();
}

}  // namespace game
