#pragma once

#include <memory>

#include "core/app/service.h"
#include "core/models/timers/custom_timer.h"
#include "core/models/timers/timer_interfaces.h"
#include "core/models/timers/timer_schedule.h"

namespace core {

// The application's timer factory: CustomTimers on one schedule, the process's unless a test
// gives its own.
class CustomTimerFactory : public Service, public ITimerFactory {
 public:
  explicit CustomTimerFactory(TimerSchedule& schedule = TimerSchedule::Process())
      : _schedule(schedule) {}

  std::shared_ptr<ITimer> Create(TimerCallback callback, base::Ticks dueTime,
                                 base::Ticks period) override {
    return CustomTimer::Create(std::move(callback), dueTime, period, _schedule);
  }

 private:
  TimerSchedule& _schedule;
};

}  // namespace core
