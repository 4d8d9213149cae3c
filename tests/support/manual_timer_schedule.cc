#include "support/manual_timer_schedule.h"

namespace core::test {

ManualTimerSchedule::ManualTimerSchedule(base::Ticks start)
    : ManualTimerSchedule(_ownExecutor, start) {}

ManualTimerSchedule::ManualTimerSchedule(QueuedExecutor& executor, base::Ticks start)
    : _executor(executor),
      _now(start.count()),
      _schedule([this] { return _now.load(); }, executor) {}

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

}  // namespace core::test
