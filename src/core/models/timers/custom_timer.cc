/*
 * Passes arming and unscheduling on to the TimerSchedule, whose executor jobs call Run; the atomic
 * _disposed flag lets Run skip a disposed timer without taking the schedule's lock.
 */
#include "core/models/timers/custom_timer.h"

#include <utility>

#include "base/exceptions.h"

namespace core {

std::shared_ptr<CustomTimer> CustomTimer::Create(TimerCallback callback, base::Ticks dueTime,
                                                 base::Ticks period, TimerSchedule& schedule) {
  if (!callback) throw base::ArgumentNullException("callback");
  std::shared_ptr<CustomTimer> timer(new CustomTimer(std::move(callback), schedule));
  // Change calls shared_from_this, which needs an owning shared_ptr, so arming cannot move into
  // the constructor.
  timer->Change(dueTime, period);
  return timer;
}

CustomTimer::CustomTimer(TimerCallback callback, TimerSchedule& schedule)
    : _schedule(schedule), _callback(std::move(callback)) {}

bool CustomTimer::Change(base::Ticks dueTime, base::Ticks period) {
  _schedule.Change(shared_from_this(), dueTime, period);
  return true;
}

void CustomTimer::Dispose() {
  if (_disposed.exchange(true)) return;
  _schedule.Remove(*this);
}

void CustomTimer::Run() noexcept {
  if (_disposed.load()) return;
  detail::RunTimerCallback(_callback, *this);
}

}  // namespace core
