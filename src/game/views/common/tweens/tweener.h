#pragma once

// Tweens: components that animate one value from a start to an end over a duration. A Tweener
// owns a TweenRunner (made on first use), whose run routine steps once per frame on the tween's
// own component, turns the elapsed time into a fraction and hands it to the tween, which eases it
// through its curve and applies it to its target. A run goes forward or backward, once, in a
// loop or back and forth; start callbacks run at each start, finish callbacks when a one-time run
// ends. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/animation_curve.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/routines.h"
#include "platform/engine/vector.h"

namespace game {

enum class TweenRunType : int32_t { ByDemand = 0, OnEnable = 1, OnStart = 2 };
enum class TweenStyle : int32_t { Once = 0, PingPong = 1, Loop = 2 };

// What a runner asks of its tween.
class ITween {
 public:
  virtual ~ITween() = default;
  virtual game::TweenStyle TweenStyle() const = 0;
  virtual void TweenValue(float floatPercentage) = 0;
  virtual bool IgnoreTimeScale() const = 0;
  virtual float Duration() const = 0;
  virtual bool ValidTarget() const = 0;
};

// One callback entry; entries are compared by identity.
struct TweenerDelegate {
  bool OneShot = false;
  std::function<void()> Callback;
};

class TweenRunner {
 public:
  // `container` hosts the run routine: the tween component itself.
  explicit TweenRunner(platform::engine::Component& container);

  // A new run replacing the one in progress; its first step runs inside the call, then the start
  // callbacks present at the start. On an inactive host: the end value at once, nothing else.
  void StartTween(ITween* tween, bool forward);
  void StopTweener(ITween* tween);
  // Stops, then applies 0.
  void Reset(ITween* tween);
  // ArgumentNullException "Argument 'info' is null." without a tween.
  void TweenImmediately(ITween* tween, float percent);
  void AddOnStart(const std::shared_ptr<TweenerDelegate>& entry);
  void AddOnFinished(const std::shared_ptr<TweenerDelegate>& entry);
  void ClearSubscribers();
  bool Running() const { return _running; }

 private:
  platform::engine::Routine Run(ITween* tween);
  void StopRun();
  void CallStartCallbacks();
  void CallFinishCallbacks();

  platform::engine::ObjectRef<platform::engine::Component> m_CoroutineContainer;
  platform::engine::RoutineHandle m_Tween;
  std::vector<std::shared_ptr<TweenerDelegate>> _finishCallbacks;
  std::vector<std::shared_ptr<TweenerDelegate>> _startCallbacks;
  bool _forward = true;
  bool _running = false;
};

class Tweener : public platform::engine::Component, public ITween {
 public:
  TweenRunType RunType = TweenRunType::ByDemand;
  bool ResetOnDisable = true;
  game::TweenStyle _tweenStyle = game::TweenStyle::Once;
  platform::engine::AnimationCurve Curve = platform::engine::AnimationCurve::Linear01();
  platform::engine::Vector3 _from;
  platform::engine::Vector3 _to;
  float _duration = 0.1f;
  float _startDelay = 0.5f;
  bool _ignoreTimeScale = true;

  game::TweenStyle TweenStyle() const override { return _tweenStyle; }
  void SetTweenStyle(game::TweenStyle style) { _tweenStyle = style; }
  bool IgnoreTimeScale() const override { return _ignoreTimeScale; }
  void SetIgnoreTimeScale(bool ignore) { _ignoreTimeScale = ignore; }
  float Duration() const override { return _duration; }
  void SetDuration(float duration) { _duration = duration; }

  void TweenValue(float /*floatPercentage*/) override {}
  bool ValidTarget() const override { return false; }

  virtual void Play();
  virtual void PlayReverse();
  virtual void Play(platform::engine::Vector3 to);
  virtual void Play(platform::engine::Vector3 from, platform::engine::Vector3 to);
  virtual void Play(float duration, platform::engine::Vector3 to);
  // Sets `from`, then the virtual Play(duration, to).
  virtual void Play(float duration, platform::engine::Vector3 from, platform::engine::Vector3 to);
  virtual void PlayReverse(float duration, platform::engine::Vector3 to);
  virtual void PlayReverse(float duration, platform::engine::Vector3 from,
                           platform::engine::Vector3 to);

  // Ends the run; the value stays; no callback runs.
  void Stop();
  // Ends the run, then applies 0.
  void Reset();
  // Applies the fraction at once; a run in progress goes on.
  void TweenImmediately(float percent);
  // Each call adds a new entry, so the same callback added twice runs twice.
  void AddOnStart(std::function<void()> callback, bool oneShot = false);
  void AddOnFinished(std::function<void()> callback, bool oneShot = false);
  void ClearSubscribers();
  bool Running() const { return _runner && _runner->Running(); }
  // Enabled, on an object active in the hierarchy.
  bool IsActive() const;
  // The curve's value at `value`, or `value` for a curve without keys.
  float GetEvaluatedValue(float value) const;

  ENGINE_COMPONENT(Tweener, Component, EF(RunType), EF(ResetOnDisable), EF(_tweenStyle), EF(Curve),
                   EF(_from), EF(_to), EF(_duration), EF(_startDelay), EF(_ignoreTimeScale));

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

  TweenRunner& Runner();

 private:
  platform::engine::Routine PlayAfterStartDelay();

  std::unique_ptr<TweenRunner> _runner;
};

// Component-wise interpolation, the factor clamped to [0, 1].
platform::engine::Vector3 TweenLerp(platform::engine::Vector3 from, platform::engine::Vector3 to,
                                    float t);
// The same without clamping.
platform::engine::Vector3 TweenLerpUnclamped(platform::engine::Vector3 from,
                                             platform::engine::Vector3 to, float t);

}  // namespace game
