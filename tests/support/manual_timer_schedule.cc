#include "support/manual_timer_schedule.h"

#include <utility>

namespace core::test {

ManualTimerSchedule::ManualTimerSchedule(base::Ticks start)
    : _now(start.count()),
      _schedule([this] { return _now.load(); },
                [this](std::function<void()> job) {
                  std::lock_guard lock(_mutex);
                  _handedOver.push_back(std::move(job));
                }) {}

void ManualTimerSchedule::Advance(base::Ticks span) {
  const int64_t end = _now.load() + span.count();
  for (;;) {
    const int64_t wait = RunPass();
    if (RunHandedOver() > 0) continue;
    const int64_t wakeAt = _now.load() + wait * base::TicksPerMillisecond;
    if (wait < 0 || wakeAt > end) break;
    _now.store(wakeAt);
  }
  _now.store(end);
}

size_t ManualTimerSchedule::RunHandedOver() {
  size_t ran = 0;
  for (;;) {
    std::function<void()> job;
    {
      std::lock_guard lock(_mutex);
      if (_handedOver.empty()) return ran;
      job = std::move(_handedOver.front());
      _handedOver.pop_front();
    }
    job();
    ++ran;
  }
}

}  // namespace core::test
