/*
 * Keeps a fixed target moment and derives the shown text from it at each refresh, so no remaining
 * time is counted down. Start and Stop only change the state and ask for a refresh and a new
 * subscription; Refresh then fills the properties, and RefreshOnNormalized detects the end.
 */
#include "game/view_models/common/countdown_timer_view_model.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace game {

namespace detail {

std::optional<base::DateTime> TimerTarget(const ITimeService& timeService, double leftSeconds) {
  // Written as a negation so that NaN is turned away as well.
  if (!(leftSeconds > 0.001)) return std::nullopt;
  // The bound 9.2e18 lies just below the largest int64_t, about 9.22e18, so the cast cannot
  // overflow, which would be undefined behaviour.
  const double ticks =
      std::round(leftSeconds * static_cast<double>(base::TimeSpan::TicksPerSecond));
  // A span beyond the calendar fails in the addition below, as a too distant target does.
  const int64_t clamped =
      ticks < 9.2e18 ? static_cast<int64_t>(ticks) : std::numeric_limits<int64_t>::max();
  return timeService.UtcNow() + base::TimeSpan(clamped);
}

}  // namespace detail

void CountdownTimerViewModel::Start(double leftSeconds, core::DateFormatSize formatMode,
                                    std::optional<std::string> formatKey) {
  Start(detail::TimerTarget(*_timeService, leftSeconds), formatMode, std::move(formatKey));
}

void CountdownTimerViewModel::Start(std::optional<base::DateTime> target,
                                    core::DateFormatSize formatMode,
                                    std::optional<std::string> formatKey) {
  _isEnabled = target.has_value();
  _targetDateTime = target.value_or(base::DateTime());
  _formatMode = formatMode;
  _formatKey = std::move(formatKey);
  MarkAsDirtyAndResubscribe();
}

void CountdownTimerViewModel::Stop() {
  // Stopped already: its refresh showed this state, and it hears no ticks.
  if (!_isEnabled && _targetDateTime == base::DateTime()) return;
  _isEnabled = false;
  _targetDateTime = base::DateTime();
  MarkAsDirtyAndResubscribe();
}

void CountdownTimerViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                        core::GuardRef<IGameplayModelReadonly> guard) {
  GameplayRefreshableViewModel::Subscribe(subscriber, guard);
  // Ticks are heard only while running, which is why Start and Stop must resubscribe.
  if (_isEnabled) subscriber.EnableOnNormalized(guard);
}

void CountdownTimerViewModel::Refresh(core::GuardRef<IGameplayModelReadonly>) {
  std::optional<std::string> text = TryGetTimerText();
  // The text is built from the old flag and then decides the new one, so a passed target switches
  // the timer off here. A sentence still gets a time when there is none: zero, localised.
  _isEnabled = text.has_value();
  if (_formatKey && !_formatKey->empty()) {
    std::string sentence = _localization->LocalizeFormat(
        *_formatKey, text ? *text : _localization->LocalizeTime(0, _formatMode, true));
    text = sentence.empty() ? std::nullopt : std::optional<std::string>(std::move(sentence));
  }
  IsEnabled.Set(_isEnabled);
  Time.Set(text.value_or(std::string()));
}

void CountdownTimerViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  // The target does not move during a pause, so the paused time is still used up.
  if (Paused) return;
  GameplayRefreshableViewModel::RefreshOnNormalized(guard);
  if (_isEnabled) return;
  Subscriber.DisableOnNormalized();
  TimerExpired.Raise();
}

double CountdownTimerViewModel::LeftSeconds() const {
  return (_targetDateTime - _timeService->UtcNow()).TotalSeconds();
}

std::optional<std::string> CountdownTimerViewModel::TryGetTimerText() const {
  if (!_isEnabled) return std::nullopt;
  // The added second keeps the timer on just past its target: 0.4 s past gives 0.6 and still a
  // text, 1.2 s past gives -0.2 and none.
  const double seconds = LeftSeconds() + 1;
  if (seconds < 0) return std::nullopt;
  return _localization->LocalizeTime(seconds, _formatMode, true);
}

}  // namespace game
