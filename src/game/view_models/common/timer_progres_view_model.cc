/*
 * Derives a progress value from a target time, a period and the current time. The Start overloads
 * and Stop only store state and request a refresh and resubscription; Subscribe then listens to
 * ticks if enabled, and Refresh recomputes the properties from the clock, so missed ticks cause no
 * drift.
 */
#include "game/view_models/common/timer_progres_view_model.h"

#include "game/view_models/common/countdown_timer_view_model.h"

namespace game {

void TimerProgresViewModel::Start(double leftSeconds, base::TimeSpan period, bool isCountdown) {
  Start(detail::TimerTarget(*_timeService, leftSeconds), period, isCountdown);
}

void TimerProgresViewModel::Start(std::optional<base::DateTime> target, base::TimeSpan period,
                                  bool isCountdown) {
  _isEnabled = target.has_value();
  _targetDateTime = target.value_or(base::DateTime());
  _period = period;
  _isCountdown = isCountdown;
  MarkAsDirtyAndResubscribe();
}

void TimerProgresViewModel::Start(std::optional<base::DateTime> target, int32_t periodSeconds,
                                  bool isCountdown) {
  Start(target, base::TimeSpan::FromSeconds(periodSeconds), isCountdown);
}

void TimerProgresViewModel::Stop() {
  _isEnabled = false;
  _targetDateTime = base::DateTime();
  MarkAsDirtyAndResubscribe();
}

void TimerProgresViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                      core::GuardRef<IGameplayModelReadonly> guard) {
  GameplayRefreshableViewModel::Subscribe(subscriber, guard);
  if (_isEnabled) subscriber.EnableOnNormalized(guard);
}

void TimerProgresViewModel::Refresh(core::GuardRef<IGameplayModelReadonly>) {
  double value = 0;
  // The result is written back, so an expired timer stays off, with value 0, until the next Start.
  _isEnabled = TryGetValue(value);
  IsEnabled.Set(_isEnabled);
  MaxValue.Set(_period.TotalSeconds());
  CurrentValue.Set(value);
}

void TimerProgresViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  if (Paused) return;
  GameplayRefreshableViewModel::RefreshOnNormalized(guard);
  if (_isEnabled) return;
  // Ticks are turned off before the event is raised, so a handler that calls Start again does not
  // have its new subscription cancelled here.
  Subscriber.DisableOnNormalized();
  TimerExpired.Raise();
}

bool TimerProgresViewModel::TryGetValue(double& value) const {
  value = 0;
  if (!_isEnabled) return false;
  const base::DateTime now = _timeService->UtcNow();
  // Counting up measures from the period's start, target minus period. With target 12:01:00,
  // period 60 s and now 12:00:20, a countdown gives 40 + 1 = 41 and a count up 20 + 1 = 21.
  const base::TimeSpan span =
      _isCountdown ? _targetDateTime - now : now - (_targetDateTime - _period);
  const double seconds = span.TotalSeconds() + 1;
  // With the added second, a countdown stays enabled until more than one second past its target: 1
  // s late gives 0 and true, 1.5 s late gives -0.5 and false.
  if (seconds < 0) return false;
  value = seconds;
  return true;
}

}  // namespace game
